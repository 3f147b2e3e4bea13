#pragma once
// The simulator's report of a world at the end of a run.
#include "engine/World.h"
#include "platform/PreferenceStore.h"
#include "services/AnalyticsLog.h"
#include "sim/ReportJson.h"

namespace sim {

ReportJson prefsReport(platform::PreferenceStore& store);
// "Class.field" for every registered field of every live behaviour (the
// second behaviour of a class as "Class#2.field"), then every class-wide field.
ReportJson fieldsReport(const engine::World& world);
ReportJson fieldValueReport(const engine::FieldValue& value);
ReportJson logReport();
ReportJson eventsReport(const engine::World& world);
// The active player car, or null outside a scene with one.
ReportJson carReport(const engine::World& world);
// The pose of the camera that draws the frame, or null with none enabled.
ReportJson cameraReport(const engine::World& world);

ReportJson analyticsReport(const services::AnalyticsLog& analytics);
// What the ad networks did (the world's AdRecords): frame, network, ad, action.
ReportJson adsReport(const engine::World& world);

ReportJson buildReport(const engine::World& world, platform::PreferenceStore& store, std::int64_t framesRun,
                       const services::AnalyticsLog* analytics = nullptr);

}  // namespace sim
