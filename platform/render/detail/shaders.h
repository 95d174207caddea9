#pragma once
// The GLSL of the scene renderer's programs. Every fragment stage of the scene's own is preceded by
// kShading, the colour maths they share (sky, fog, light to display values), so the fog matches the
// sky behind it exactly. Included by this folder's .cpp files only.
namespace redline::detail {

// The per-frame uniform block every scene program reads, std140, bound at kFrameBlockBinding. Every
// stage starts with glslPrelude() (gl_dialect.h), then this block.
extern const char* const kFrameBlock;
extern const char* const kShading;
constexpr unsigned kFrameBlockBinding = 0;

// Lit, fogged meshes: primitives and roads.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// screenCorner(): the corners of a triangle covering the screen, from gl_VertexID alone; joined
// before every vertex stage, for the sky and the finishing pass.
extern const char* const kScreenCorner;
// The sky, from a triangle covering the screen.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Unlit, fogged, alpha-blended particles and trails.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
// The finished frame into the window, copied as it is or with its edges smoothed; these read no
// Frame block.
extern const char* const kScreenVertex;
extern const char* const kCopyFragment;
extern const char* const kEdgeFragment;

}  // namespace redline::detail
