#pragma once
// Mesh files, the low-poly models the content tool writes (JSON, comments allowed):
//
//   { "vertices": [[x, y, z], ...],        m, in the frame of the object that draws it
//     "triangles": [[a, b, c], ...] }      indices into "vertices", counter-clockwise seen from the front
//
// Each triangle is drawn flat, lit by the plane of its own face, so corners are shared freely: the
// mesh keeps the listed corners with zero normals, which the renderer's lit shading takes to mean
// "light each face by its own plane" (the renderer works out that plane per pixel).
// A file is refused, naming it and the entry at fault, for a vertex that is not three finite numbers,
// a triangle that is not three indices of listed vertices, a triangle of no area, or no triangles.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/geometry/mesh.h"

namespace redline {

class ContentLibrary;

// The mesh of a file's text, its normals zero; throws ContentError naming `shownName` and the entry.
std::shared_ptr<const Mesh> parseMeshFile(const std::string& text, const std::string& shownName);

// Lets content name meshes: the mesh NAME is the file meshes/NAME.json under the content folder.
// A name that would reach outside that folder is refused.
void registerMeshLibrary(ContentLibrary& content);

}  // namespace redline
