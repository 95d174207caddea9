#pragma once
// The triangles the renderer draws particles and trails with, built afresh each frame from their
// state. Both follow the mesh winding rule, so their fronts face the camera and the sky.
#include "platform/geometry/mesh.h"
#include "platform/render/render_components.h"

namespace redline {

// A camera-facing soft disc for each of the emitter's live particles: its colour (with the fading
// alpha) at the centre, clear at the rim.
// `cameraRight` and `cameraUp` are the camera's unit axes in the world.
void appendParticleBillboards(Mesh& into, const ParticleEmitter& emitter, Vec3 cameraRight, Vec3 cameraUp);

// The trail's strips as flat ribbons of `width` lying on the ground plane under the points (facing
// world up, lifted 2 cm to avoid z-fighting), alpha fading towards the oldest point. A strip
// whose points have not yet moved apart draws nothing.
void appendTrailRibbon(Mesh& into, const Trail& trail);

// The shadow's soft blob in its object's horizontal plane, facing the object's up; nothing for a
// shadow of no size or opacity.
void appendContactShadow(Mesh& into, const ContactShadow& shadow);

}  // namespace redline
