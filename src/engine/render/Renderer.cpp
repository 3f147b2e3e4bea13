// The forward renderer. Sections:
//   [shaders]    the GLSL of the four passes
//   [setup]      programs, meshes, buffers, the shadow map
//   [gather]     culling the registry's lists into per-shape instance lists
//   [shadow]     fitting the sun's shadow box and drawing the casters
//   [lit]        the lit pass
//   [particles]  camera-facing quads
//   [interface]  the draw list, its textures
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/internal/render/GlShader.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/UiDrawList.h"

namespace engine::render {
namespace {

// [shaders] -----------------------------------------------------------------

// Lighting is worked out per vertex: the sun is parallel and the meshes are
// flat-faced (or gently curved), so a face's light is the same all over it,
// and the pixels, which software GL pays for one by one, only look up the
// shadow and the fog. Fog goes by depth along the view, which interpolates
// exactly across a face however large.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aFlags;  // x: receives shadows
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform vec3 uToLight;
uniform vec3 uEye;
uniform vec3 uForward;
uniform float uShadowOn;
out vec3 vColor;
out vec4 vLight;
out float vDiffuse;
out float vShadowed;  // 1 where the shadow is looked up
out float vDepth;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
  vColor = aColor.rgb;
  vDiffuse = max(dot(n, uToLight), 0.0);
  vShadowed = uShadowOn * aFlags.x;
  vDepth = dot(world.xyz - uEye, uForward);
  vLight = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vColor;
in vec4 vLight;
in float vDiffuse;
in float vShadowed;
in float vDepth;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform float uShadowTaps;  // 4: filtered taps; 1: one plain tap
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
out vec4 fragColor;
float sunVisible() {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0002;
  if (uShadowTaps < 1.5) return texture(uShadowMap, vec3(p.xy, p.z - bias));
  float s = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
  return s * 0.25;
}
void main() {
  float visible = 1.0;
  if (vShadowed > 0.5 && vDiffuse > 0.0) visible = mix(1.0, sunVisible(), uShadowStrength);
  vec3 colour = vColor * (uAmbient + uLightColor * vDiffuse * visible);
  float fog = uFog.z * clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(colour, uFogColor, fog), 1.0);
}
)";

// The software budget's lit pass: one plain shadow tap and not a branch.
// Everything but the shadow's lookup is worked out per vertex: what a pixel
// shows in the sun's shadow, what the sun adds where it reaches, where it
// looks the shadow up (the sun's view is parallel: no divide), and how far
// into the fog it lies (a depth along the view, linear across a face, so
// only its clamp is left to the pixel). Outside the map its border reads as
// lit, as the filtered pass's bounds do. The same picture, fewer
// instructions a pixel, and software GL runs both sides of a branch anyway.
constexpr const char* kPlainLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aFlags;  // x: receives shadows
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec3 uEye;
uniform vec3 uForward;
uniform vec3 uFog;  // start, end, on
out vec3 vShaded;
out vec3 vSunlit;
out vec3 vShadowAt;
out float vFog;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
  vec3 sun = aColor.rgb * uLightColor * max(dot(n, uToLight), 0.0);
  float strength = uShadowOn * aFlags.x * uShadowStrength;
  vShaded = aColor.rgb * uAmbient + sun * (1.0 - strength);
  vSunlit = sun * strength;
  vShadowAt = (uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
  vShadowAt.z -= 0.0002;
  vFog = uFog.z * (dot(world.xyz - uEye, uForward) - uFog.x) / max(uFog.y - uFog.x, 0.001);
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kPlainLitFragment = R"(#version 330 core
in vec3 vShaded;
in vec3 vSunlit;
in vec3 vShadowAt;
in float vFog;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  // Beyond the far side of the sun's box nothing is shadowed.
  float visible = min(texture(uShadowMap, vShadowAt) + step(0.9998, vShadowAt.z), 1.0);
  fragColor = vec4(mix(vShaded + vSunlit * visible, uFogColor, clamp(vFog, 0.0, 1.0)), 1.0);
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
uniform vec3 uFog;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * aCentreSize.w);
  float fog = uFog.z * clamp((distance(world, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vCorner = aCorner;
  vColor = vec4(aColor.rgb, aColor.a * (1.0 - fog));
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.5, 1.0, r)));
}
)";

constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uSize.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// [setup] -------------------------------------------------------------------

constexpr std::size_t kShapes = static_cast<std::size_t>(MeshShape::Count);
constexpr float kShadowBack = 100.0f;  // m behind the shadow box towards the sun that still cast

struct Instance {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 flags;
};
static_assert(sizeof(Instance) == 96);

struct ParticleInstance {
  glm::vec4 centreSize;
  glm::vec4 color;
};

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

struct UiTextureEntry {
  GLuint texture = 0;
  std::uint32_t version = 0;
  std::int64_t lastUsed = 0;
  std::weak_ptr<const void> keptWhile;  // the texture's pixels live here alone while this does
};

struct Plane {
  glm::vec3 n;
  float d;
};
using Frustum = std::array<Plane, 6>;

Frustum frustumOf(const glm::mat4& m) {
  // Rows of the matrix give the planes (left, right, bottom, top, near, far).
  const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
  const std::array<glm::vec4, 6> raw{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  Frustum f{};
  for (std::size_t i = 0; i < 6; ++i) {
    const glm::vec3 n{raw[i]};
    const float len = glm::length(n);
    f[i] = Plane{n / len, raw[i].w / len};
  }
  return f;
}

bool boxInside(const Frustum& f, const glm::vec3& centre, const glm::vec3& half) {
  for (const Plane& p : f) {
    const float reach = half.x * std::abs(p.n.x) + half.y * std::abs(p.n.y) + half.z * std::abs(p.n.z);
    if (glm::dot(p.n, centre) + p.d < -reach) return false;
  }
  return true;
}

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The bound 2D texture's filter, its edges clamped.
void setSampling(GLint filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void setInstanceAttributes(std::size_t firstInstance) {
  const auto base = firstInstance * sizeof(Instance);
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
    glVertexAttribDivisor(2 + i, 1);
  }
}

}  // namespace

struct Renderer::Impl {
  GLuint depthProgram = 0, particleProgram = 0, uiProgram = 0;
  std::array<GpuMesh, kShapes> meshes{};
  GLuint instanceBuffer = 0;
  std::size_t instanceCapacity = 0;
  GLuint particleVao = 0, particleCorners = 0, particleBuffer = 0;
  std::size_t particleCapacity = 0;
  GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
  GLuint whiteTexture = 0;
  GLuint shadowFbo = 0, shadowTexture = 0;
  int shadowSize = 0;
  bool shadowFiltered = true;
  bool shadowValid = false;  // the map holds what the last frame's casters and light made

  // The budget, and the frame's own buffer (colour and depth) where only
  // changes are redrawn.
  RenderBudget budget;
  FrameDamage damage;
  struct Buffer {
    GLuint fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
  };
  Buffer frame;
  // The framebuffer the kept frame was last drawn into (kOwnFrame: the
  // renderer's own): a change of it is a whole redraw.
  static constexpr GLuint kOwnFrame = 0xffffffffu;
  GLuint lastTarget = kOwnFrame;
  // The interface drawn once into a layer of its own (premultiplied), kept
  // while it does not change, and laid over the scene on the tiles it covers.
  GLuint layerFbo = 0, layerTexture = 0;
  int layerWidth = 0, layerHeight = 0;
  std::vector<std::uint8_t> layerTiles;  // 1 where an interface triangle touches the tile
  std::vector<UiVertex> layerVertices;
  std::vector<std::uint32_t> layerIndices;

  // The two lit passes (filtered shadow taps, one plain tap) and their
  // uniform locations, looked up once; a pass without one has -1.
  struct LitPass {
    GLuint program = 0;
    GLint viewProj, lightViewProj, normalOffset, toLight, lightColor, ambient, shadowMap, shadowOn, shadowStrength,
        shadowTexel, shadowTaps, eye, forward, fogColor, fog;
  };
  LitPass filteredLit{}, plainLit{};
  GLint depthLightViewProj = -1;
  struct {
    GLint viewProj, right, up, eye, fog;
  } particle{};
  GLint uiSize = -1, uiTexture = -1;

  // What the lit pass draws the meshes with: set from the camera and the sun
  // on a frame that draws the scene anew, kept as it was on one that holds it.
  struct Scene {
    const Camera* camera = nullptr;  // for the particles, which are never held
    bool lit = false;                // a camera, and meshes in its view
    Color sky = Color::black();
    glm::mat4 viewProj{1.0f}, lightViewProj{1.0f};
    float texelWorld = 0;
    glm::vec3 fog{0, 1, 0}, fogColour{0};
    glm::vec3 eye{0}, forward{0, 0, 1};
    glm::vec3 toLight{0, 1, 0}, lightColour{0}, ambient{1};
    float shadowStrength = 0;
    bool shadows = false;
  };
  Scene scene;
  int heldFrames = 0;  // frames the scene has been held since it was drawn

  // Per-frame lists, kept between frames so that they do not allocate.
  std::array<std::vector<Instance>, kShapes> litLists, shadowLists;
  std::vector<Instance> upload;
  std::vector<ParticleInstance> particleUpload;
  std::unordered_map<const UiTexture*, UiTextureEntry> uiTextures;
  std::int64_t frameCount = 0;
  std::string lastUiProblem;  // said once while the list stays broken the same way
  FrameStats stats;

  bool init(std::string& error);
  static bool buildLitPass(LitPass& pass, const char* what, const char* vertex, const char* fragment,
                           std::string& error);
  void destroy();
  void ensureShadowMap(int size, bool filtered);
  void ensureBuffer(Buffer& b, int width, int height);
  void dropBuffer(Buffer& b);
  void gather(const RenderRegistry& registry, const Frustum& view, const Frustum* shadowBox, const glm::vec3& eye);
  void uploadInstances();
  void drawLists(const std::array<std::vector<Instance>, kShapes>& lists, std::size_t firstInstance);
  glm::mat4 fitShadowBox(const Camera& camera, const Light& sun, float aspect, float& texelWorld) const;
  void drawParticles(const RenderRegistry& registry, const Camera* camera, const glm::mat4& viewProj,
                     const glm::vec3& fog);
  void prepareInterfaceDraw(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices,
                            glm::vec2 size);
  void drawInterface(const UiDrawList& ui, glm::vec2 size, bool intoLayer = false);
  void ensureLayer(int width, int height);
  void redrawLayer(const UiDrawList* ui, glm::vec2 interfaceSize, const DamageRegion& region);
  void findLayerTiles(const UiDrawList* ui, glm::vec2 interfaceSize);
  void drawLayer(glm::vec2 interfaceSize);
  void drawShadowMap(const glm::mat4& lightViewProj, std::size_t firstInstance);
  void sceneFor(const Camera* camera, const Light* sun, bool shadows, const glm::mat4& viewProj,
                const glm::mat4& lightViewProj, float texelWorld, const glm::vec3& fog, std::size_t litCount);
  bool holdScene(const RenderRegistry& registry, const ViewKey& key, const glm::mat4& viewProj, bool anyParticles,
                 const RenderTarget& target);
  void drawScene(const RenderRegistry& registry);
  void composeFrame(const RenderTarget& target, const UiDrawList* ui, glm::vec2 interfaceSize,
                    const RenderRegistry& registry);
  GLuint uiTextureFor(const UiTexture& texture);
  bool uiListUsable(const UiDrawList& ui);
  void render(World& world, const UiDrawList* ui, const RenderTarget& target);
};

bool Renderer::Impl::buildLitPass(LitPass& pass, const char* what, const char* vertex, const char* fragment,
                                  std::string& error) {
  pass.program = buildProgram(what, vertex, fragment, error);
  if (!pass.program) return false;
  const auto at = [&](const char* name) { return glGetUniformLocation(pass.program, name); };
  pass.viewProj = at("uViewProj");
  pass.lightViewProj = at("uLightViewProj");
  pass.normalOffset = at("uNormalOffset");
  pass.toLight = at("uToLight");
  pass.lightColor = at("uLightColor");
  pass.ambient = at("uAmbient");
  pass.shadowMap = at("uShadowMap");
  pass.shadowOn = at("uShadowOn");
  pass.shadowStrength = at("uShadowStrength");
  pass.shadowTexel = at("uShadowTexel");
  pass.shadowTaps = at("uShadowTaps");
  pass.eye = at("uEye");
  pass.forward = at("uForward");
  pass.fogColor = at("uFogColor");
  pass.fog = at("uFog");
  return true;
}

bool Renderer::Impl::init(std::string& error) {
  if (!buildLitPass(filteredLit, "lit", kLitVertex, kLitFragment, error)) return false;
  if (!buildLitPass(plainLit, "plain lit", kPlainLitVertex, kPlainLitFragment, error)) return false;
  depthProgram = buildProgram("shadow", kDepthVertex, kDepthFragment, error);
  if (!depthProgram) return false;
  particleProgram = buildProgram("particle", kParticleVertex, kParticleFragment, error);
  if (!particleProgram) return false;
  uiProgram = buildProgram("interface", kUiVertex, kUiFragment, error);
  if (!uiProgram) return false;

  depthLightViewProj = glGetUniformLocation(depthProgram, "uLightViewProj");
  particle.viewProj = glGetUniformLocation(particleProgram, "uViewProj");
  particle.right = glGetUniformLocation(particleProgram, "uRight");
  particle.up = glGetUniformLocation(particleProgram, "uUp");
  particle.eye = glGetUniformLocation(particleProgram, "uEye");
  particle.fog = glGetUniformLocation(particleProgram, "uFog");
  uiSize = glGetUniformLocation(uiProgram, "uSize");
  uiTexture = glGetUniformLocation(uiProgram, "uTexture");

  glGenBuffers(1, &instanceBuffer);
  for (std::size_t s = 0; s < kShapes; ++s) {
    const MeshData data = buildMesh(static_cast<MeshShape>(s));
    GpuMesh& m = meshes[s];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    setInstanceAttributes(0);
  }

  // Particles: one quad of corners, then per-particle centre, size and colour.
  glGenVertexArrays(1, &particleVao);
  glBindVertexArray(particleVao);
  glGenBuffers(1, &particleCorners);
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &particleBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        reinterpret_cast<const void*>(sizeof(glm::vec4)));
  glVertexAttribDivisor(2, 1);

  // Interface: the draw list's vertices and indices as they come.
  glGenVertexArrays(1, &uiVao);
  glBindVertexArray(uiVao);
  glGenBuffers(1, &uiVertices);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
  glGenBuffers(1, &uiIndices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  const std::uint8_t white[] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenFramebuffers(1, &shadowFbo);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "setting up the renderer's buffers failed with GL error " + std::to_string(e);
    return false;
  }
  return true;
}

void Renderer::Impl::destroy() {
  for (GLuint p : {filteredLit.program, plainLit.program, depthProgram, particleProgram, uiProgram})
    if (p) glDeleteProgram(p);
  for (GpuMesh& m : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  const GLuint buffers[] = {instanceBuffer, particleCorners, particleBuffer, uiVertices, uiIndices};
  glDeleteBuffers(5, buffers);
  const GLuint arrays[] = {particleVao, uiVao};
  glDeleteVertexArrays(2, arrays);
  for (auto& [texture, entry] : uiTextures) glDeleteTextures(1, &entry.texture);
  uiTextures.clear();
  glDeleteTextures(1, &whiteTexture);
  glDeleteTextures(1, &shadowTexture);
  glDeleteFramebuffers(1, &shadowFbo);
  dropBuffer(frame);
  if (layerFbo) glDeleteFramebuffers(1, &layerFbo);
  if (layerTexture) glDeleteTextures(1, &layerTexture);
}

void Renderer::Impl::dropBuffer(Buffer& b) {
  if (b.fbo) glDeleteFramebuffers(1, &b.fbo);
  if (b.colour) glDeleteRenderbuffers(1, &b.colour);
  if (b.depth) glDeleteRenderbuffers(1, &b.depth);
  b = Buffer{};
}

void Renderer::Impl::ensureBuffer(Buffer& b, int width, int height) {
  if (b.fbo && b.width == width && b.height == height) return;
  dropBuffer(b);
  glGenFramebuffers(1, &b.fbo);
  glGenRenderbuffers(1, &b.colour);
  glGenRenderbuffers(1, &b.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, b.colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
  b.width = width;
  b.height = height;
  damage.damageAll();  // a new buffer holds nothing yet
}

void Renderer::Impl::ensureShadowMap(int size, bool filtered) {
  if (size == shadowSize && shadowTexture && filtered == shadowFiltered) return;
  if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  shadowValid = false;
  shadowFiltered = filtered;
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
  setSampling(filter);
  if (!filtered) {
    // The plain pass has no bounds test: beyond the map its border, the
    // farthest depth, reads as lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  shadowSize = size;
}

// [gather] ------------------------------------------------------------------

void Renderer::Impl::gather(const RenderRegistry& registry, const Frustum& view, const Frustum* shadowBox,
                            const glm::vec3& eye) {
  for (auto& l : litLists) l.clear();
  for (auto& l : shadowLists) l.clear();
  const std::vector<MeshRenderer*>& listed = registry.meshRenderers();
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const MeshRenderer* r = listed[i];
    const glm::mat4 model = r->transform().worldMatrix();
    const glm::vec3 centre = boxCentre(model), half = boxHalfExtents(model);
    const Color& c = r->sharedMaterial()->color;
    const glm::vec4 colour{c.r, c.g, c.b, c.a};
    damage.mesh(i, MeshKey{r, model, colour, static_cast<int>(r->shape), r->castShadows, r->receiveShadows}, centre,
                half);
    const bool visible = boxInside(view, centre, half);
    const bool casts = shadowBox && r->castShadows && boxInside(*shadowBox, centre, half);
    if (!visible && !casts) continue;
    // flags.y: how far the box reaches from the eye, the order it is drawn in.
    const float reach = glm::distance(eye, centre) + glm::length(half);
    const Instance instance{model, colour, {r->receiveShadows ? 1.0f : 0.0f, reach, 0, 0}};
    const auto s = static_cast<std::size_t>(r->shape);
    if (s >= kShapes) continue;
    if (visible) litLists[s].push_back(instance);
    if (casts) shadowLists[s].push_back(instance);
  }
  // Near to far, so that the depth test turns away the pixels of what lies
  // behind before they are shaded: the ground, which reaches farthest, last.
  for (auto& l : litLists)
    std::sort(l.begin(), l.end(), [](const Instance& a, const Instance& b) { return a.flags.y < b.flags.y; });
}

void Renderer::Impl::uploadInstances() {
  upload.clear();
  for (const auto& l : litLists) upload.insert(upload.end(), l.begin(), l.end());
  for (const auto& l : shadowLists) upload.insert(upload.end(), l.begin(), l.end());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const std::size_t bytes = upload.size() * sizeof(Instance);
  if (upload.size() > instanceCapacity) {
    instanceCapacity = std::max<std::size_t>(upload.size() * 3 / 2, 256);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
  } else {
    // Orphan last frame's storage so the driver need not wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload.data());
}

void Renderer::Impl::drawLists(const std::array<std::vector<Instance>, kShapes>& lists, std::size_t firstInstance) {
  for (std::size_t s = 0; s < kShapes; ++s) {
    const auto count = lists[s].size();
    if (count) {
      const GpuMesh& m = meshes[s];
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      setInstanceAttributes(firstInstance);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
      ++stats.drawCalls;
    }
    firstInstance += count;
  }
}

// [shadow] ------------------------------------------------------------------

glm::mat4 Renderer::Impl::fitShadowBox(const Camera& camera, const Light& sun, float aspect, float& texelWorld) const {
  // A sphere around the part of the view the shadows cover, seen along the
  // sun: its size does not change as the camera turns, and its centre moves
  // in whole texels, so shadow edges stay still while the camera moves.
  const float nearZ = std::max(camera.nearClip, 1e-3f);
  const float farZ = std::clamp(sun.shadowDistance, nearZ + 0.5f, std::max(camera.farClip, nearZ + 0.5f));
  const float tanHalf = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const float farHalfH = farZ * tanHalf, farHalfW = farHalfH * aspect;
  // The sphere through the slice's far corners, its centre on the view axis.
  const float farDiag2 = farHalfW * farHalfW + farHalfH * farHalfH;
  const float nearDiag2 = farDiag2 * (nearZ / farZ) * (nearZ / farZ);
  float along = 0.5f * (farZ + nearZ) + 0.5f * (farDiag2 - nearDiag2) / (farZ - nearZ);
  along = std::clamp(along, nearZ, farZ);
  const float radius = std::ceil(std::sqrt((farZ - along) * (farZ - along) + farDiag2));

  const Transform& t = camera.transform();
  const glm::vec3 centre = t.position() + glm::normalize(t.forward()) * along;
  const glm::vec3 dir = sun.direction();
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 look = glm::lookAt(glm::vec3(0), dir, up);
  glm::vec3 c{look * glm::vec4(centre, 1.0f)};
  const int size = std::max(shadowSize, 1);
  texelWorld = 2.0f * radius / static_cast<float>(size);
  c.x = std::floor(c.x / texelWorld) * texelWorld;
  c.y = std::floor(c.y / texelWorld) * texelWorld;
  const glm::mat4 ortho =
      glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - kShadowBack, -c.z + radius);
  return ortho * look;
}

// [particles] ---------------------------------------------------------------

void Renderer::Impl::drawParticles(const RenderRegistry& registry, const Camera* camera, const glm::mat4& viewProj,
                                   const glm::vec3& fog) {
  if (!camera || registry.particleSystems().empty()) return;
  particleUpload.clear();
  std::size_t additive = 0;
  // Additive systems first, then alpha-blended ones: two draws.
  for (int pass = 0; pass < 2; ++pass) {
    const ParticleBlend want = pass == 0 ? ParticleBlend::Additive : ParticleBlend::Alpha;
    for (const ParticleSystem* ps : registry.particleSystems()) {
      if (ps->blend != want) continue;
      for (const Particle& p : ps->particles()) {
        const Color c = ps->colorOf(p);
        particleUpload.push_back({glm::vec4(p.position, ps->sizeOf(p)), {c.r, c.g, c.b, c.a}});
      }
    }
    if (pass == 0) additive = particleUpload.size();
  }
  stats.particles = static_cast<int>(particleUpload.size());
  if (particleUpload.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  if (particleUpload.size() > particleCapacity)
    particleCapacity = std::max<std::size_t>(particleUpload.size() * 3 / 2, 256);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity * sizeof(ParticleInstance)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particleUpload.size() * sizeof(ParticleInstance)),
                  particleUpload.data());

  const glm::mat4 view = camera->viewMatrix();
  const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
  const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
  glUseProgram(particleProgram);
  glUniformMatrix4fv(particle.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(particle.right, 1, glm::value_ptr(right));
  glUniform3fv(particle.up, 1, glm::value_ptr(up));
  const glm::vec3 eye = camera->transform().position();
  glUniform3fv(particle.eye, 1, glm::value_ptr(eye));
  glUniform3fv(particle.fog, 1, glm::value_ptr(fog));
  glBindVertexArray(particleVao);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  auto draw = [&](std::size_t first, std::size_t count) {
    if (!count) return;
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(first * sizeof(ParticleInstance)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(first * sizeof(ParticleInstance) + sizeof(glm::vec4)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
    ++stats.drawCalls;
  };
  // The framebuffer's alpha stays opaque: screenshots keep a solid image.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  draw(0, additive);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  draw(additive, particleUpload.size() - additive);
  glDepthMask(GL_TRUE);
}

// [interface] ---------------------------------------------------------------

bool Renderer::Impl::uiListUsable(const UiDrawList& ui) {
  // The list comes from another part of the game: check it before GL reads
  // memory on its word. A bad list is skipped whole.
  std::string problem;
  const std::size_t vertexCount = ui.vertices.size();
  for (std::size_t i = 0; i < ui.indices.size() && problem.empty(); ++i)
    if (ui.indices[i] >= vertexCount)
      problem = "index " + std::to_string(i) + " is " + std::to_string(ui.indices[i]) + " but there are " +
                std::to_string(vertexCount) + " vertices";
  for (std::size_t b = 0; b < ui.batches.size() && problem.empty(); ++b) {
    const UiBatch& batch = ui.batches[b];
    if (static_cast<std::uint64_t>(batch.firstIndex) + batch.indexCount > ui.indices.size())
      problem = "batch " + std::to_string(b) + " reaches index " + std::to_string(batch.firstIndex + batch.indexCount) +
                " of " + std::to_string(ui.indices.size());
    else if (batch.texture >= ui.textures.size() && batch.texture != 0)
      problem = "batch " + std::to_string(b) + " uses texture " + std::to_string(batch.texture) + " of " +
                std::to_string(ui.textures.size());
  }
  for (std::size_t t = 0; t < ui.textures.size() && problem.empty(); ++t) {
    const UiTexture* tex = ui.textures[t];
    if (!tex) continue;  // drawn white
    if (const auto up = uiTextures.find(tex); up != uiTextures.end() && up->second.version == tex->version)
      continue;  // on the GPU already, checked when it went; its pixels may have gone since
    const std::size_t bytes = tex->pixels().size();
    if (tex->width <= 0 || tex->height <= 0 ||
        bytes != static_cast<std::size_t>(tex->width) * static_cast<std::size_t>(tex->height) * tex->bytesPerPixel())
      problem = "texture " + std::to_string(t) + " is " + std::to_string(tex->width) + "x" +
                std::to_string(tex->height) + " with " + std::to_string(bytes) + " bytes of pixels";
  }
  if (problem.empty()) {
    lastUiProblem.clear();
    return true;
  }
  if (problem != lastUiProblem) {
    Log::error("renderer: the interface draw list is not drawn: " + problem);
    lastUiProblem = std::move(problem);
  }
  return false;
}

GLuint Renderer::Impl::uiTextureFor(const UiTexture& texture) {
  auto [it, added] = uiTextures.try_emplace(&texture);
  UiTextureEntry& e = it->second;
  e.lastUsed = frameCount;
  if (!added && e.version == texture.version) return e.texture;
  if (added) {
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    setSampling(GL_LINEAR);
  } else {
    glBindTexture(GL_TEXTURE_2D, e.texture);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An alpha sheet goes up as one channel and is read as white with that alpha.
  const bool alpha = texture.format == TexelFormat::Alpha;
  const GLint swizzle[4] = {alpha ? GL_ONE : GL_RED, alpha ? GL_ONE : GL_GREEN, alpha ? GL_ONE : GL_BLUE,
                            alpha ? GL_RED : GL_ALPHA};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture.width, texture.height, 0, alpha ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, texture.pixels().data());
  texture.releasePixels();
  e.keptWhile = texture.gpuCopyKeptWhile;
  e.version = texture.version;
  return e.texture;
}

// The interface program, its triangles uploaded, blending on and no depth:
// for the draw list and for the layer laid over the frame alike.
void Renderer::Impl::prepareInterfaceDraw(const std::vector<UiVertex>& vertices,
                                          const std::vector<std::uint32_t>& indices, glm::vec2 size) {
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STREAM_DRAW);
  glUseProgram(uiProgram);
  glUniform2f(uiSize, size.x, size.y);
  glUniform1i(uiTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
}

void Renderer::Impl::drawInterface(const UiDrawList& ui, glm::vec2 size, bool intoLayer) {
  if (ui.batches.empty() || ui.indices.empty() || !uiListUsable(ui)) return;
  prepareInterfaceDraw(ui.vertices, ui.indices, size);
  // Over the scene the frame stays opaque; into the layer the coverage adds
  // up, so that the layer laid over the scene later gives the same pixels.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, intoLayer ? GL_ONE : GL_ZERO,
                      intoLayer ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
  for (const UiBatch& batch : ui.batches) {
    if (!batch.indexCount) continue;
    const UiTexture* tex = batch.texture < ui.textures.size() ? ui.textures[batch.texture] : nullptr;
    glBindTexture(GL_TEXTURE_2D, tex ? uiTextureFor(*tex) : whiteTexture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstIndex) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    ++stats.uiBatches;
  }
  // Textures the interface no longer lists go, but for those whose pixels
  // live here alone, which stay while their texture does.
  for (auto it = uiTextures.begin(); it != uiTextures.end();) {
    if (it->second.lastUsed != frameCount && it->second.keptWhile.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = uiTextures.erase(it);
    } else {
      ++it;
    }
  }
}

// [lit] ---------------------------------------------------------------------

void Renderer::Impl::drawShadowMap(const glm::mat4& lightViewProj, std::size_t firstInstance) {
  for (const auto& l : shadowLists) stats.shadowCasters += static_cast<int>(l.size());
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (stats.shadowCasters) {
    // Both faces cast (the plane has one); the offset keeps lit faces off their own shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    drawLists(shadowLists, firstInstance);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  stats.shadowMapDrawn = true;
  shadowValid = true;
}

// What the frame's scene is drawn with, from its camera and sun.
void Renderer::Impl::sceneFor(const Camera* camera, const Light* sun, bool shadows, const glm::mat4& viewProj,
                              const glm::mat4& lightViewProj, float texelWorld, const glm::vec3& fog,
                              std::size_t litCount) {
  scene = Scene{};
  scene.camera = camera;
  if (!camera) return;
  scene.lit = litCount > 0;
  scene.sky = camera->skyColor;
  scene.viewProj = viewProj;
  scene.lightViewProj = lightViewProj;
  scene.texelWorld = texelWorld;
  scene.fog = fog;
  scene.fogColour = rgb(camera->fog.color);
  scene.eye = camera->transform().position();
  scene.forward = glm::normalize(camera->transform().forward());
  scene.shadows = shadows;
  if (sun) {
    scene.toLight = -sun->direction();
    scene.lightColour = rgb(sun->color) * std::max(sun->intensity, 0.0f);
    scene.ambient = rgb(sun->ambient);
    scene.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
  } else {
    // No sun: colours as they are.
    scene.lightColour = glm::vec3(0);
    scene.ambient = glm::vec3(1);
  }
}

// The sky, the lit meshes and the particles into the bound framebuffer (its
// viewport and scissor already set).
void Renderer::Impl::drawScene(const RenderRegistry& registry) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glClearColor(scene.sky.r, scene.sky.g, scene.sky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (scene.lit) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise about their outward normals; the view's
    // left-handed axes mirror that on screen.
    glFrontFace(GL_CW);
    // The budget's pass: a map made for filtered taps is read by them.
    const LitPass& lit = shadowFiltered || !scene.shadows ? filteredLit : plainLit;
    glUseProgram(lit.program);
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, glm::value_ptr(scene.viewProj));
    glUniformMatrix4fv(lit.lightViewProj, 1, GL_FALSE, glm::value_ptr(scene.lightViewProj));
    glUniform1f(lit.normalOffset, scene.texelWorld * 1.5f);
    glUniform3fv(lit.toLight, 1, glm::value_ptr(scene.toLight));
    glUniform3fv(lit.lightColor, 1, glm::value_ptr(scene.lightColour));
    glUniform3fv(lit.ambient, 1, glm::value_ptr(scene.ambient));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.shadows ? shadowTexture : 0);
    glUniform1i(lit.shadowMap, 0);
    glUniform1f(lit.shadowOn, scene.shadows ? 1.0f : 0.0f);
    glUniform1f(lit.shadowStrength, scene.shadowStrength);
    const float texel = shadowSize ? 1.0f / static_cast<float>(shadowSize) : 0.0f;
    glUniform2f(lit.shadowTexel, texel, texel);
    glUniform1f(lit.shadowTaps, shadowFiltered ? 4.0f : 1.0f);
    glUniform3fv(lit.eye, 1, glm::value_ptr(scene.eye));
    glUniform3fv(lit.forward, 1, glm::value_ptr(scene.forward));
    glUniform3fv(lit.fogColor, 1, glm::value_ptr(scene.fogColour));
    glUniform3fv(lit.fog, 1, glm::value_ptr(scene.fog));
    drawLists(litLists, 0);
  }
  drawParticles(registry, scene.camera, scene.viewProj, scene.fog);
}

// [interface layer] ---------------------------------------------------------

constexpr int kLayerTile = 32;  // px a side of the tiles the layer is laid over by

void Renderer::Impl::ensureLayer(int width, int height) {
  if (layerFbo && layerWidth == width && layerHeight == height) return;
  if (!layerFbo) glGenFramebuffers(1, &layerFbo);
  if (layerTexture) glDeleteTextures(1, &layerTexture);
  glGenTextures(1, &layerTexture);
  glBindTexture(GL_TEXTURE_2D, layerTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Laid over the frame pixel for pixel: no filtering to blur it.
  setSampling(GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, layerFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture, 0);
  layerWidth = width;
  layerHeight = height;
  layerVertices.clear();
  layerIndices.clear();
  damage.damageAll();  // the new layer holds nothing yet
}

void Renderer::Impl::redrawLayer(const UiDrawList* ui, glm::vec2 interfaceSize, const DamageRegion& region) {
  glBindFramebuffer(GL_FRAMEBUFFER, layerFbo);
  glViewport(0, 0, layerWidth, layerHeight);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  for (std::size_t i = 0; i < region.count; ++i) {
    const PixelRect& r = region.rects[i];
    glScissor(r.x0, r.y0, r.width(), r.height());
    glClear(GL_COLOR_BUFFER_BIT);
    if (ui) drawInterface(*ui, interfaceSize, true);
  }
  glDisable(GL_SCISSOR_TEST);
}

// The tiles of the frame the interface touches, as one quad per run of
// touched tiles along a row: the layer is laid over those and nowhere else.
void Renderer::Impl::findLayerTiles(const UiDrawList* ui, glm::vec2 interfaceSize) {
  const int columns = (layerWidth + kLayerTile - 1) / kLayerTile, rows = (layerHeight + kLayerTile - 1) / kLayerTile;
  layerTiles.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
  const auto tile = [&](int row, int c) -> std::uint8_t& {
    return layerTiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
  };
  layerVertices.clear();
  layerIndices.clear();
  if (!ui || interfaceSize.x <= 0 || interfaceSize.y <= 0) return;
  const float toPixelsX = static_cast<float>(layerWidth) / interfaceSize.x;
  const float toPixelsY = static_cast<float>(layerHeight) / interfaceSize.y;
  for (std::size_t i = 0; i + 3 <= ui->indices.size(); i += 3) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool usable = true;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t v = ui->indices[i + k];
      if (v >= ui->vertices.size()) {
        usable = false;
        break;
      }
      const glm::vec2 p = ui->vertices[v].position;
      x0 = std::min(x0, p.x * toPixelsX);
      x1 = std::max(x1, p.x * toPixelsX);
      y0 = std::min(y0, p.y * toPixelsY);  // rows from the top here
      y1 = std::max(y1, p.y * toPixelsY);
    }
    if (!usable || x1 < 0 || y1 < 0) continue;
    const int c0 = std::max(0, static_cast<int>(x0) / kLayerTile);
    const int c1 = std::min(columns - 1, static_cast<int>(x1) / kLayerTile);
    const int r0 = std::max(0, static_cast<int>(y0) / kLayerTile);
    const int r1 = std::min(rows - 1, static_cast<int>(y1) / kLayerTile);
    for (int row = r0; row <= r1; ++row)
      for (int c = c0; c <= c1; ++c) tile(row, c) = 1;
  }
  const float w = static_cast<float>(layerWidth), h = static_cast<float>(layerHeight);
  for (int row = 0; row < rows; ++row)
    for (int c = 0; c < columns;) {
      if (!tile(row, c)) {
        ++c;
        continue;
      }
      const int start = c;
      while (c < columns && tile(row, c)) ++c;
      // Pixels from the top left; the layer's rows count from the bottom.
      const float px0 = static_cast<float>(start * kLayerTile), px1 = std::min(w, static_cast<float>(c * kLayerTile));
      const float py0 = static_cast<float>(row * kLayerTile),
                  py1 = std::min(h, static_cast<float>((row + 1) * kLayerTile));
      const auto base = static_cast<std::uint32_t>(layerVertices.size());
      const Color white = Color::white();
      for (const glm::vec2 p : {glm::vec2{px0, py0}, glm::vec2{px1, py0}, glm::vec2{px1, py1}, glm::vec2{px0, py1}})
        layerVertices.push_back({{p.x / toPixelsX, p.y / toPixelsY}, {p.x / w, 1.0f - p.y / h}, white});
      for (const std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) layerIndices.push_back(base + k);
    }
}

void Renderer::Impl::drawLayer(glm::vec2 interfaceSize) {
  if (layerIndices.empty()) return;
  prepareInterfaceDraw(layerVertices, layerIndices, interfaceSize);
  glBindTexture(GL_TEXTURE_2D, layerTexture);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // premultiplied, the frame kept opaque
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(layerIndices.size()), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
}

// The frame kept between frames, in the target when it keeps its last frame
// or else in the renderer's own buffer: where it changed, the scene and the
// interface over it; then, from the renderer's buffer, the whole frame copied
// to the target (which software GL pays for pixel by pixel where the formats
// differ, as a window's do).
void Renderer::Impl::composeFrame(const RenderTarget& target, const UiDrawList* ui, glm::vec2 interfaceSize,
                                  const RenderRegistry& registry) {
  const bool inPlace = target.keepsLastFrame;
  if (inPlace) {
    dropBuffer(frame);
    if (target.framebuffer != lastTarget) damage.damageAll();  // another framebuffer holds another frame
  } else {
    if (lastTarget != kOwnFrame) damage.damageAll();
    ensureBuffer(frame, target.width, target.height);
  }
  lastTarget = inPlace ? target.framebuffer : kOwnFrame;
  const GLuint drawInto = inPlace ? target.framebuffer : frame.fbo;
  ensureLayer(target.width, target.height);
  const DamageRegion changedInterface = damage.interfaceRegion();
  if (!changedInterface.empty()) {
    stats.interfaceDrawn = true;
    redrawLayer(ui, interfaceSize, changedInterface);
    findLayerTiles(ui, interfaceSize);
  }
  const DamageRegion changed = damage.region();
  stats.pixelsRedrawn = changed.area();
  if (!changed.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, drawInto);
    glViewport(0, 0, target.width, target.height);
    glEnable(GL_SCISSOR_TEST);
    for (std::size_t i = 0; i < changed.count; ++i) {
      const PixelRect& r = changed.rects[i];
      glScissor(r.x0, r.y0, r.width(), r.height());
      drawScene(registry);
      drawLayer(interfaceSize);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  if (inPlace) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
  glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, target.width, target.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

// [held scene] --------------------------------------------------------------

// Whether this frame keeps the 3D picture as last drawn: the budget holds a
// picture that only moves, it has not been held its most frames yet, it goes
// to the buffer that holds it, and nothing in it has moved the budget's
// pixels on screen since it was drawn. A still picture is not "held": it
// costs nothing to draw already.
bool Renderer::Impl::holdScene(const RenderRegistry& registry, const ViewKey& key, const glm::mat4& viewProj,
                               bool anyParticles, const RenderTarget& target) {
  if (!budget.redrawOnlyChanges || heldFrames + 1 >= budget.heldSceneFrames || anyParticles) return false;
  if (!damage.couldHold(key) || (key.shadows && !shadowValid)) return false;
  const bool sameBuffer = target.keepsLastFrame ? target.framebuffer == lastTarget
                                                : lastTarget == kOwnFrame && frame.fbo != 0 &&
                                                      frame.width == target.width && frame.height == target.height;
  if (!sameBuffer) return false;
  const std::vector<MeshRenderer*>& listed = registry.meshRenderers();
  if (listed.size() != damage.drawnMeshes()) return false;
  float most = 0;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const MeshRenderer* r = listed[i];
    const Color& c = r->sharedMaterial()->color;
    const MeshKey mesh{r,
                       r->transform().worldMatrix(),
                       {c.r, c.g, c.b, c.a},
                       static_cast<int>(r->shape),
                       r->castShadows,
                       r->receiveShadows};
    most = std::max(most, damage.motion(i, mesh, viewProj));
    if (most >= budget.heldMotionPixels) return false;
  }
  return most > 0;
}

void Renderer::Impl::render(World& world, const UiDrawList* ui, const RenderTarget& target) {
  ++frameCount;
  stats = FrameStats{};
  if (target.width <= 0 || target.height <= 0) return;
  const RenderRegistry& registry = RenderRegistry::of(world);
  const Camera* camera = registry.mainCamera();
  const Light* sun = registry.sun();
  stats.meshesListed = static_cast<int>(registry.meshRenderers().size());
  const float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
  const glm::vec2 interfaceSize{target.uiSize.x > 0 ? target.uiSize.x : static_cast<float>(target.width),
                                target.uiSize.y > 0 ? target.uiSize.y : static_cast<float>(target.height)};

  glm::mat4 viewProj(1.0f), lightViewProj(1.0f);
  float texelWorld = 0;
  const bool shadows = camera && sun && sun->shadows && sun->intensity > 0;
  glm::vec3 fog{0, 1, 0};
  ViewKey key;
  key.width = target.width;
  key.height = target.height;
  key.shadows = shadows;
  if (camera) {
    viewProj = camera->projectionMatrix(aspect) * camera->viewMatrix();
    if (camera->fog.enabled) fog = {camera->fog.start, camera->fog.end, 1.0f};
    if (shadows) {
      ensureShadowMap(std::clamp(std::min(sun->shadowMapSize, budget.maxShadowMap), 256, 4096),
                      budget.filteredShadowTaps);
      lightViewProj = fitShadowBox(*camera, *sun, aspect, texelWorld);
    }
    const Color& sky = camera->skyColor;
    key.viewProj = viewProj;
    key.lightViewProj = lightViewProj;
    key.sky = {sky.r, sky.g, sky.b, 1};
    key.fog = {fog, camera->fog.enabled ? 1 : 0};
    const Color& fc = camera->fog.color;
    key.fogColour = {fc.r, fc.g, fc.b, 0};
  }
  glm::vec3 toSun{0, 1, 0};
  if (sun) {
    toSun = -sun->direction();
    key.toSun = toSun;
    key.sunColour = {rgb(sun->color) * sun->intensity, 1};
    key.ambient = {rgb(sun->ambient), 0};
    key.shadowStrength = sun->shadowStrength;
  }
  bool anyParticles = false;
  for (const ParticleSystem* ps : registry.particleSystems()) anyParticles = anyParticles || !ps->particles().empty();
  if (holdScene(registry, key, viewProj, anyParticles, target)) {
    // The picture as last drawn, the interface over it as it is now.
    ++heldFrames;
    stats.sceneHeld = true;
    damage.beginHeld();
    damage.interface(ui, interfaceSize);
    std::size_t held = 0;
    for (const auto& l : litLists) held += l.size();
    if (camera) stats.meshesDrawn = static_cast<int>(held);
    composeFrame(target, ui, interfaceSize, registry);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return;
  }
  heldFrames = 0;
  damage.begin(key, toSun);
  if (camera) {
    const Frustum view = frustumOf(viewProj);
    const Frustum shadowBox = frustumOf(lightViewProj);
    gather(registry, view, shadows ? &shadowBox : nullptr, camera->transform().position());
    uploadInstances();
  }
  damage.endMeshes(registry.meshRenderers().size());
  damage.particles(anyParticles);
  // Only a frame that redraws its changes looks at the interface's; the
  // budget's change damages all, so a stale copy is never compared.
  if (budget.redrawOnlyChanges) damage.interface(ui, interfaceSize);

  std::size_t litCount = 0;
  for (const auto& l : litLists) litCount += l.size();
  if (camera) stats.meshesDrawn = static_cast<int>(litCount);
  // The casters and the light as last frame: the map already holds their shadows.
  if (shadows && (damage.shadowsChanged() || !shadowValid)) drawShadowMap(lightViewProj, litCount);
  if (!shadows) shadowValid = false;
  sceneFor(camera, sun, shadows, viewProj, lightViewProj, texelWorld, fog, litCount);

  if (budget.redrawOnlyChanges) {
    composeFrame(target, ui, interfaceSize, registry);
  } else {
    dropBuffer(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    drawScene(registry);
    stats.pixelsRedrawn = target.width * target.height;
    stats.interfaceDrawn = ui != nullptr;
    if (ui) drawInterface(*ui, interfaceSize);
  }

  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() { impl_->destroy(); }

bool Renderer::init(std::string& error) { return impl_->init(error); }

void Renderer::render(World& world, const UiDrawList* ui, const RenderTarget& target) {
  impl_->render(world, ui, target);
}

const FrameStats& Renderer::stats() const { return impl_->stats; }

void Renderer::setBudget(const RenderBudget& budget) {
  if (budget == impl_->budget) return;
  impl_->budget = budget;
  impl_->damage.damageNextFrame();
}

const RenderBudget& Renderer::budget() const { return impl_->budget; }

// A slow motion on software GL, the menu's orbit and turntable (about a pixel
// a frame), is drawn at a third of the frame rate in steps of at most 3 px;
// anything faster (a camera move, driving) is drawn at every frame.
constexpr int kSoftwareHeldFrames = 4;
constexpr float kSoftwareHeldPixels = 6.0f;

RenderBudget budgetFor(const std::string& glRenderer) {
  const bool software = glRenderer.find("llvmpipe") != std::string::npos ||
                        glRenderer.find("softpipe") != std::string::npos ||
                        glRenderer.find("swrast") != std::string::npos;
  if (!software) return RenderBudget{};
  return RenderBudget{.maxShadowMap = 1024,
                      .filteredShadowTaps = false,
                      .redrawOnlyChanges = true,
                      .heldSceneFrames = kSoftwareHeldFrames,
                      .heldMotionPixels = kSoftwareHeldPixels};
}

std::string describeBudget(const RenderBudget& b) {
  std::string held;
  if (b.redrawOnlyChanges && b.heldSceneFrames > 1) {
    const int pixels = static_cast<int>(std::lround(b.heldMotionPixels));
    held = ", a slowly moving 3D picture held up to " + std::to_string(b.heldSceneFrames) + " frames or " +
           std::to_string(pixels) + " px";
  }
  return "shadow map up to " + std::to_string(b.maxShadowMap) +
         (b.filteredShadowTaps ? ", filtered shadow taps" : ", plain shadow taps") +
         (b.redrawOnlyChanges ? ", only changes redrawn" : ", every frame redrawn") + held;
}

void Renderer::forgetUiTextures() {
  for (auto& [texture, entry] : impl_->uiTextures) glDeleteTextures(1, &entry.texture);
  impl_->uiTextures.clear();
  impl_->damage.damageNextFrame();
}

std::string Renderer::describeContext() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " (OpenGL " + (version ? version : "?") + ")";
}

}  // namespace engine::render
