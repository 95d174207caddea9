#pragma once
// What a car looks like: a low-poly body shell shaped by the car's own profile, dark glass, head and
// tail lamps, rims and the soft shadow under it. Only looks: the template's colliders, masses and
// wheels are written by templates.cpp from the car table, and nothing here changes them.
#include <string>
#include <vector>

#include "tools/content/cars.h"
#include "tools/content/parts.h"

namespace redline::content {

// A mesh file the content tool writes: content/meshes/<name>.json, drawn by the modelShapes naming it.
struct MeshFile {
    std::string name;
    Json json;
};

// Every car's body shell and glass, and the rim all of them share.
std::vector<MeshFile> carMeshFiles();
// Cars of the line-up without a row in the body-profile table.
std::vector<std::string> bodyProfileFaults();

// Height of the body object (its collider box's centre) above the car's origin, which rests on the ground.
float bodyCentreHeight(const CarSpec& car);
// The body object's drawn shell: its modelShape; its material (the paint) stays with the template.
Json bodyShell(const CarSpec& car);
// The body's children: glass, "head lights" and "brake lights" (the lamps the car effects light).
Json bodyTrim(const CarSpec& car);
// A visible wheel's rim, the child of its tyre, facing out on the left or the right of the car.
Json wheelRim(bool left);
// The soft dark blob under the car.
Json contactShadowObject(const CarSpec& car);

// Where the spoilers stand, in the car's frame: on the boot lid, or at the back of the roof of a car
// whose hatch leaves no lid.
struct SpoilerSeat {
    float height;  // m above the car's origin
    float z;       // m along the car, forward positive
};
SpoilerSeat spoilerSeat(const CarSpec& car);

}  // namespace redline::content
