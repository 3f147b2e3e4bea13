#pragma once
// The bindings as the store keeps them: one text per device, an entry per
// action, entries apart by ';', the names of InputNames.h:
//   keys: "SteerLeft=Left,A;SteerRight=Right,D;...;Screenshot=F12"
//   pad:  "SteerLeft=DPadLeft;...;Screenshot=None"
// An action has up to two keys and one button; "None" leaves a place empty.
//
// Reading starts from the defaults and takes each entry that reads. An
// entry that does not (no '=', an action or a name the game does not know,
// too many names, an action given twice) is left out with a message naming
// the store key and the entry, and its action keeps its default (less any
// key another entry took). An action with no entry keeps its default
// silently: the text may come from a copy of the game with fewer actions.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Bindings.h"

namespace engine {

std::string keyBindingsText(const Bindings& bindings);
std::string padBindingsText(const Bindings& bindings);

// Replace the keys (or the buttons) of `bindings` with those read from
// `text`; the other device's are left alone. Returns one message for each
// entry left out, each starting with `storeKey`.
std::vector<std::string> readKeyBindings(std::string_view text, std::string_view storeKey, Bindings& bindings);
std::vector<std::string> readPadBindings(std::string_view text, std::string_view storeKey, Bindings& bindings);

}  // namespace engine
