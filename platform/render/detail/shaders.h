#pragma once
// The GLSL of the scene renderer's three programs. Every fragment stage is preceded by kShading,
// the colour maths they share (sky, fog, light to display values), so the fog matches the sky
// behind it exactly. Included by this folder's .cpp files only.
namespace redline::detail {

// The per-frame uniform block every program reads, std140, bound at kFrameBlockBinding. Every
// stage starts with glslPrelude() (gl_dialect.h), then this block.
extern const char* const kFrameBlock;
extern const char* const kShading;
constexpr unsigned kFrameBlockBinding = 0;

// Lit, fogged meshes: primitives and roads.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// The sky, from a triangle covering the screen.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Unlit, fogged, alpha-blended particles and trails.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;

}  // namespace redline::detail
