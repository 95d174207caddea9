/*
 * Holds the GLSL as pieces of text that are joined when a program is built, so a piece must follow
 * those whose names it uses: the shading functions read the frame block, and the screen-covering
 * vertex stages call screenCorner(). Scene stages compute in linear light and end with toDisplay,
 * so the picture they leave holds display values, which the copy and edge stages use without
 * converting. Vertex outputs meet fragment inputs by name, so both sides have to change together.
 */
#include "platform/render/detail/shaders.h"

namespace redline::detail {

// Colours arrive as authored (display values, as a paint chart gives them) and are lit in linear
// light; kShading turns the result back into display values.
const char* const kFrameBlock = R"(
layout(std140) uniform Frame {
    mat4 viewProjection;
    mat4 clipToSkyRay;     // clip position to world direction, the camera's translation left out
    vec4 cameraPosition;   // world, m
    vec4 sunDirection;     // unit, towards the sun
    vec4 sunColor;         // linear
    vec4 zenithColor;      // linear
    vec4 horizonColor;     // linear
    vec4 skyAmbient;       // linear light from above
    vec4 groundAmbient;    // linear light bounced from below
    vec4 fog;              // x: density in 1/m
} frame;
)";

// skyColor expects a unit direction; below the horizon it stays at the horizon colour. Its power
// of 8 spreads a wide halo, while the power of 2000 falls to half about 1.5 degrees from the sun.
// In toDisplay a linear red of (3, 0, 0) has an excess of 2, which spills 0.05 × (1 − e^−1) ≈
// 0.032 and shows green and blue at about 0.21. Fog at thickness 1 replaces 63% of the colour; the
// 1e-4 floor avoids dividing by zero at the camera.
const char* const kShading = R"(
vec3 toLinear(vec3 display) { return pow(max(display, vec3(0.0)), vec3(2.2)); }

// Light beyond 1 in one channel spills a little into the others, so a stronger glow shows a hotter,
// paler core instead of stopping at full red; the spill levels off so a lamp keeps its hue.
vec3 toDisplay(vec3 linear) {
    float excess = max(max(linear.r, max(linear.g, linear.b)) - 1.0, 0.0);
    vec3 spilled = linear + vec3(0.05 * (1.0 - exp(-0.5 * excess)));
    return pow(clamp(spilled, 0.0, 1.0), vec3(1.0 / 2.2));
}

vec3 skyColor(vec3 direction) {
    float up = clamp(direction.y, 0.0, 1.0);
    vec3 sky = mix(frame.horizonColor.rgb, frame.zenithColor.rgb, pow(up, 0.5));
    float towardsSun = max(dot(direction, frame.sunDirection.xyz), 0.0);
    return sky + frame.sunColor.rgb * (0.12 * pow(towardsSun, 8.0) + 3.0 * pow(towardsSun, 2000.0));
}

// Squared-exponential fog: clear near the camera, closing in smoothly towards the view distance.
vec3 fogged(vec3 color, vec3 worldPosition) {
    vec3 ray = worldPosition - frame.cameraPosition.xyz;
    float distance = length(ray);
    float thickness = distance * frame.fog.x;
    float amount = 1.0 - exp(-thickness * thickness);
    return mix(color, skyColor(ray / max(distance, 1e-4)), amount);
}
)";

// The matrices fill slots 3 to 6 and 7 to 9, one per column, and must agree with
// InstanceAttribute. The normal is passed on without normalising, as the fragment stage does that
// after interpolation; a zero normal stays zero, which is how that stage recognises a mesh without
// normals.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
// Per instance (instances.h): placement and surface of the solid.
layout(location = 3) in mat4 model;
layout(location = 7) in mat3 normalMatrix;
layout(location = 10) in vec4 surface;  // base colour; smoothness in w
layout(location = 11) in vec3 emission;
out vec3 worldPosition;
out vec3 worldNormal;
out vec3 vertexColor;
flat out vec3 baseColor;
flat out vec3 glow;
flat out float smoothness;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = normalMatrix * normal;
    vertexColor = color.rgb;
    baseColor = surface.rgb;
    glow = emission;
    smoothness = surface.w;
    gl_Position = frame.viewProjection * world;
}
)";

// Smoothness 0 gives a highlight exponent of 2 and a reflectance of 0.04; smoothness 1 gives 2048,
// with the factor (exponent + 8) / 8π rising from about 0.4 to 82 to make up for the smaller spot.
// The lambert factor keeps highlights off faces turned from the sun. Ambient light is all sky for
// a normal straight up, all ground straight down, half each for a wall. Glow is added after
// lighting, so it shows in shadow, but before the fog, which still hides it with distance.
const char* const kLitFragment = R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec3 vertexColor;
flat in vec3 baseColor;
flat in vec3 glow;
flat in float smoothness;
out vec4 fragColor;
const float kPi = 3.14159265;
void main() {
    vec3 toCamera = normalize(frame.cameraPosition.xyz - worldPosition);
    // A mesh without normals (a model's) is lit flat: each face by its own plane, from how the
    // position changes across the pixel, turned to the camera as only front faces are drawn.
    vec3 face = cross(dFdx(worldPosition), dFdy(worldPosition));
    face = dot(face, toCamera) < 0.0 ? -face : face;
    vec3 n = normalize(dot(worldNormal, worldNormal) > 1e-12 ? worldNormal : face);
    vec3 toSun = frame.sunDirection.xyz;
    vec3 albedo = toLinear(vertexColor) * toLinear(baseColor);

    float lambert = max(dot(n, toSun), 0.0);
    vec3 ambient = mix(frame.groundAmbient.rgb, frame.skyAmbient.rgb, n.y * 0.5 + 0.5);
    vec3 diffuse = albedo * (frame.sunColor.rgb * lambert + ambient);

    // Normalised Blinn-Phong: the smoother the surface, the smaller and brighter the highlight.
    // Only smooth surfaces gain the grazing-angle Fresnel rise, so matte ground never shines.
    vec3 halfway = normalize(toSun + toCamera);
    float exponent = exp2(1.0 + 10.0 * smoothness);
    float grazing = pow(1.0 - max(dot(toCamera, halfway), 0.0), 5.0);
    float reflectance = 0.04 + 0.96 * grazing * smoothness * smoothness;
    vec3 specular = frame.sunColor.rgb * lambert * reflectance * (exponent + 8.0) / (8.0 * kPi) *
                    pow(max(dot(n, halfway), 0.0), exponent);

    // Smooth paint mirrors a little of the sky, most at grazing angles; at half strength, so that a
    // car's flanks keep their colour under the sheen.
    float facing = pow(1.0 - max(dot(n, toCamera), 0.0), 5.0);
    vec3 skyReflection = skyColor(reflect(-toCamera, n)) * (0.04 + 0.96 * facing) * 0.5 * smoothness * smoothness;

    vec3 lit = diffuse + specular + skyReflection + toLinear(glow);
    fragColor = vec4(toDisplay(fogged(lit, worldPosition)), 1.0);
}
)";

// Index 1 gives (1 & 1) << 2 = 4, so x = 3 and y = −1; index 2 sets the other bit and gives (−1,
// 3). The long side runs along x + y = 2 and just touches the screen's corner (1, 1).
const char* const kScreenCorner = R"(
// One triangle whose corners (-1,-1), (3,-1), (-1,3) cover the whole screen, by the vertex's index.
vec2 screenCorner() { return vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0); }
)";

// Depth 1 is the far plane, so a depth test against a buffer cleared to 1 has to accept equal
// values for the sky to show. On that plane w is the same at all corners, so the divided ray
// interpolates evenly across the screen.
const char* const kSkyVertex = R"(
out vec3 skyRay;
void main() {
    vec2 corner = screenCorner();
    vec4 ray = frame.clipToSkyRay * vec4(corner, 1.0, 1.0);
    skyRay = ray.xyz / ray.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The interpolated ray ends on a flat plane and varies in length, so it is normalised for each
// pixel before skyColor takes its dot product with the sun.
const char* const kSkyFragment = R"(
in vec3 skyRay;
out vec4 fragColor;
void main() { fragColor = vec4(toDisplay(skyColor(normalize(skyRay))), 1.0); }
)";

// Positions are already in the world, so no model matrix is applied; slots 0 and 2 are the lit
// program's position and colour.
const char* const kEffectVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in vec4 color;
out vec3 worldPosition;
out vec4 vertexColor;
void main() {
    worldPosition = position;
    vertexColor = color;
    gl_Position = frame.viewProjection * vec4(position, 1.0);
}
)";

// Fog changes the colour but not the alpha, so a distant particle fades towards the sky colour at
// its own opacity. Blending then mixes display values, not linear light.
const char* const kEffectFragment = R"(
in vec3 worldPosition;
in vec4 vertexColor;
out vec4 fragColor;
void main() {
    vec3 linear = toLinear(vertexColor.rgb);
    fragColor = vec4(toDisplay(fogged(linear, worldPosition)), clamp(vertexColor.a, 0.0, 1.0));
}
)";

// Passes no texture coordinates: the fragment stages find their pixel from gl_FragCoord.
const char* const kScreenVertex = R"(
void main() { gl_Position = vec4(screenCorner(), 0.0, 1.0); }
)";

// Fetches the one texel under the pixel, unfiltered: gl_FragCoord 10.5 truncates to texel 10.
// Alpha is forced to 1, so what blending left in the picture's alpha does not reach the window.
const char* const kCopyFragment = R"(
uniform sampler2D picture;
out vec4 fragColor;
void main() { fragColor = vec4(texelFetch(picture, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }
)";

// Where the brightness around a pixel changes sharply, the pixel is blended along the edge, across
// the gradient, from taps at most kSpan pixels away; a blend that would leave the brightness range
// of the neighbours (a thin line, a lone spot) is cut to the nearer taps.
const char* const kEdgeFragment = R"(
uniform sampler2D picture;
out vec4 fragColor;
const float kSpan = 8.0;
// Brightness steps smaller than this share of the brightest neighbour, or than the least, are no edge.
const float kEdgeContrast = 1.0 / 8.0;
const float kLeastEdgeContrast = 1.0 / 32.0;
// How far a nearly flat gradient still reaches along its edge.
const float kReduction = 1.0 / 8.0;
const float kLeastReduction = 1.0 / 128.0;
float brightness(vec3 display) { return dot(display, vec3(0.299, 0.587, 0.114)); }
vec3 at(vec2 pixel, vec2 texel) { return texture(picture, pixel * texel).rgb; }
void main() {
    vec2 texel = 1.0 / vec2(textureSize(picture, 0));
    vec2 pixel = gl_FragCoord.xy;
    vec3 centre = texelFetch(picture, ivec2(pixel), 0).rgb;
    float m = brightness(centre);
    float upLeft = brightness(at(pixel + vec2(-1.0, 1.0), texel));
    float upRight = brightness(at(pixel + vec2(1.0, 1.0), texel));
    float downLeft = brightness(at(pixel + vec2(-1.0, -1.0), texel));
    float downRight = brightness(at(pixel + vec2(1.0, -1.0), texel));
    float least = min(m, min(min(upLeft, upRight), min(downLeft, downRight)));
    float most = max(m, max(max(upLeft, upRight), max(downLeft, downRight)));
    if (most - least < max(kEdgeContrast * most, kLeastEdgeContrast)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    vec2 along = vec2((upLeft + upRight) - (downLeft + downRight), (downLeft + upLeft) - (downRight + upRight));
    float reduce = max((upLeft + upRight + downLeft + downRight) * 0.25 * kReduction, kLeastReduction);
    float scale = 1.0 / (min(abs(along.x), abs(along.y)) + reduce);
    along = clamp(along * scale, vec2(-kSpan), vec2(kSpan));
    vec3 near = 0.5 * (at(pixel + along * (1.0 / 3.0 - 0.5), texel) + at(pixel + along * (2.0 / 3.0 - 0.5), texel));
    vec3 wide = 0.5 * near + 0.25 * (at(pixel - along * 0.5, texel) + at(pixel + along * 0.5, texel));
    float w = brightness(wide);
    fragColor = vec4(w < least || w > most ? near : wide, 1.0);
}
)";

}  // namespace redline::detail
