/*
 * Turns a spline into quads in three steps: arc lengths, a frame at each, then a strip of vertices
 * and triangles across those frames. Whether the end point was included decides the frame count,
 * and appendStrip closes the loop only when strips and frames are equal in number.
 */
#include "platform/geometry/ribbon.h"

namespace redline {

std::vector<float> evenArcLengths(float from, float length, std::size_t strips, bool includeEnd) {
    std::vector<float> arcLengths;
    const std::size_t count = includeEnd ? strips + 1 : strips;
    arcLengths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        arcLengths.push_back(from + length * static_cast<float>(i) / static_cast<float>(strips));
    }
    return arcLengths;
}

std::vector<RibbonFrame> framesAt(const ClosedSpline& spline, const std::vector<float>& arcLengths) {
    std::vector<RibbonFrame> frames;
    frames.reserve(arcLengths.size());
    Vec3 right = Vec3::right();
    for (const float s : arcLengths) {
        const Vec3 forward = spline.tangent(s);
        const Vec3 level = cross(Vec3::up(), forward);
        // Near vertical the cross product shrinks towards zero and its direction becomes
        // unreliable, so the previous right is kept.
        if (level.length() > 1e-3f) right = level.normalized();
        frames.push_back({spline.point(s), forward, right, cross(forward, right).normalized()});
    }
    return frames;
}

void appendStrip(Mesh& mesh, const std::vector<RibbonFrame>& frames, std::size_t first, std::size_t count,
                 Offset left, Offset right, Color color) {
    const bool closesLoop = count == frames.size();
    const std::size_t columns = closesLoop ? count : count + 1;
    const auto base = static_cast<std::uint32_t>(mesh.vertexCount());
    for (std::size_t j = 0; j < columns; ++j) {
        const RibbonFrame& frame = frames[(first + j) % frames.size()];
        const Vec3 a = place(frame, left);
        const Vec3 b = place(frame, right);
        // Follows the slope between the two edges, so bevels are lit as ramps. Each strip adds its
        // own vertices, which keeps the edges between neighbouring strips sharp.
        const Vec3 normal = cross(frame.forward, b - a).normalized();
        mesh.addVertex(a, normal, color);
        mesh.addVertex(b, normal, color);
    }
    // Wraps only in a closed strip: with 4 columns, column(4) is column 0 again.
    const auto column = [&](std::size_t j) { return base + static_cast<std::uint32_t>(2 * (j % columns)); };
    for (std::size_t j = 0; j < count; ++j) {
        const std::uint32_t left0 = column(j), right0 = left0 + 1;
        const std::uint32_t left1 = column(j + 1), right1 = left1 + 1;
        mesh.addTriangle(left0, right0, left1);
        mesh.addTriangle(right0, right1, left1);
    }
}

}  // namespace redline
