// The alert pictures: each is a few shapes given by their signed distance (negative inside),
// filled one over the other with 4 x 4 samples a pixel, so edges stay smooth yet crisp.
#include "platform/interface/AlertIcon.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/interface/BBitmap.h"

namespace {

// Takes a point in picture pixels, with y growing downwards. Make tests just the sign and counts
// zero as inside, but Inset needs the size of the value to be a true distance too, or outlines
// come out uneven.
typedef std::function<float(float x, float y)> Shape;

// Make paints layers in list order, later ones on top, and doesn't read the alpha of color.
struct Layer
{
    Shape shape;
    rgb_color color;
};

const int32 kSamples = 4;

Shape Circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape Box(float cx, float cy, float halfWidth, float halfHeight)
{
    // Past a corner this is less than the true distance (3 beyond one side and 4 beyond the other
    // gives 4, not 5), but the sign is still right.
    return [=](float x, float y) {
        return std::max(std::fabs(x - cx) - halfWidth, std::fabs(y - cy) - halfHeight);
    };
}

// A stroke with round ends from a to b.
Shape Segment(float ax, float ay, float bx, float by, float halfWidth)
{
    return [=](float x, float y) {
        const float dx = bx - ax;
        const float dy = by - ay;
        // How far along the stroke the nearest point lies, 0 at a and 1 at b; the clamp below
        // makes the round ends. The two ends must differ, or this divides zero by zero.
        float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
        t = std::max(0.0f, std::min(1.0f, t));
        return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - halfWidth;
    };
}

// A convex polygon: the greatest distance past any of its edges.
Shape Polygon(const std::vector<BPoint>& points)
{
    float cx = 0;
    float cy = 0;
    for (const BPoint& point : points) {
        cx += point.x / float(points.size());
        cy += point.y / float(points.size());
    }
    struct Edge
    {
        // The unit normal, and its dot product with a corner of the edge, so that nx * x + ny * y
        // - offset is the signed distance from the edge's line.
        float nx, ny, offset;
    };
    std::vector<Edge> edges;
    for (size_t i = 0; i < points.size(); i++) {
        const BPoint& a = points[i];
        const BPoint& b = points[(i + 1) % points.size()];
        // The edge turned a quarter. For the warning sign's bottom edge, (31, 29.8) to (1, 29.8),
        // it gives (0, 30), then (0, 1) with offset 29.8, so a point at y = 25 is 4.8 inside.
        // Neighbouring corners must differ, or length is zero.
        float nx = b.y - a.y;
        float ny = a.x - b.x;
        const float length = std::hypot(nx, ny);
        nx /= length;
        ny /= length;
        // The normal points away from the middle, whichever way the points run.
        if (nx * (cx - a.x) + ny * (cy - a.y) > 0) {
            nx = -nx;
            ny = -ny;
        }
        edges.push_back(Edge{nx, ny, nx * a.x + ny * a.y});
    }
    return [edges](float x, float y) {
        float distance = -1e9f;
        for (const Edge& edge : edges)
            distance = std::max(distance, edge.nx * x + edge.ny * y - edge.offset);
        return distance;
    };
}

Shape Union(Shape a, Shape b)
{
    // An Inset of a union is the union of both insets, so the parts must overlap well for the fill
    // to run unbroken from one to the other.
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// The shape shrunk by the distance: drawn over the shape, it leaves an outline that wide.
Shape Inset(Shape shape, float distance)
{
    // With a distance of 1.2, a point 1 pixel deep becomes 0.2 and falls outside, while one 1.5
    // deep stays inside at -0.3.
    return [=](float x, float y) { return shape(x, y) + distance; };
}

Shape Octagon(float cx, float cy, float apothem)
{
    std::vector<BPoint> points;
    // The apothem runs from the centre to the middle of a side, so the corners lie further out:
    // 15.2 gives about 16.45. Starting at an eighth of pi puts flat sides at the top, bottom, left
    // and right.
    const float radius = apothem / std::cos(float(M_PI) / 8);
    for (int32 i = 0; i < 8; i++) {
        const float angle = float(M_PI) / 8 + float(i) * float(M_PI) / 4;
        points.push_back(BPoint(cx + radius * std::cos(angle), cy + radius * std::sin(angle)));
    }
    return Polygon(points);
}

// Coordinates are written for a 32 pixel square and don't follow AlertIcon::kSize. Each sign is
// laid down whole in its outline colour, then covered by its inset fill, then by its symbol.
std::vector<Layer> LayersFor(alert_type type)
{
    const rgb_color white = {255, 255, 255, 255};
    switch (type) {
    case B_STOP_ALERT: {
        const Shape sign = Octagon(16, 16, 15.2f);
        const Shape cross = Union(Segment(10.5f, 10.5f, 21.5f, 21.5f, 2.3f),
                                  Segment(21.5f, 10.5f, 10.5f, 21.5f, 2.3f));
        return {
            {sign, {150, 10, 10, 255}}, {Inset(sign, 1.2f), {218, 38, 38, 255}}, {cross, white}};
    }
    case B_WARNING_ALERT: {
        const Shape sign = Polygon({BPoint(16, 1.2f), BPoint(31, 29.8f), BPoint(1, 29.8f)});
        return {{sign, {160, 110, 0, 255}},
                {Inset(sign, 1.3f), {255, 204, 0, 255}},
                {Segment(16, 11, 16, 19.5f, 1.9f), {24, 24, 24, 255}},
                {Circle(16, 24.6f, 2.0f), {24, 24, 24, 255}}};
    }
    case B_INFO_ALERT: {
        const Shape sign = Circle(16, 16, 15.2f);
        return {{sign, {0, 58, 136, 255}},
                {Inset(sign, 1.2f), {0, 96, 200, 255}},
                {Circle(16, 8.8f, 2.4f), white},
                {Box(16, 19.5f, 2.1f, 6.5f), white}};
    }
    case B_IDEA_ALERT: {
        const Shape glass =
            Union(Circle(16, 12.5f, 10.5f),
                  Polygon({BPoint(10.5f, 18), BPoint(21.5f, 18), BPoint(20, 24), BPoint(12, 24)}));
        // Starts at y = 23.5, half a pixel above the end of the glass at 24, so no background
        // shows between them.
        const Shape base = Box(16, 27, 4.5f, 3.5f);
        return {{glass, {168, 128, 0, 255}},
                {Inset(glass, 1.2f), {255, 222, 64, 255}},
                {Circle(12.5f, 9, 2.6f), {255, 250, 220, 255}},
                {base, {80, 80, 80, 255}},
                {Inset(base, 1.1f), {160, 160, 160, 255}},
                {Box(16, 27, 3.4f, 0.5f), {96, 96, 96, 255}}};
    }
    // An empty list makes Make return null.
    default:
        return {};
    }
}

uint8 Mix(uint8 from, uint8 to, float amount)
{
    // Worked in float since to may be below from: 255 towards 150 by 0.25 is 228.75, stored as
    // 229. An amount from 0 to 1 keeps the result within a byte.
    return uint8(std::lround(float(from) + (float(to) - float(from)) * amount));
}

} // namespace

BBitmap* AlertIcon::Make(alert_type type, const rgb_color& background)
{
    const std::vector<Layer> layers = LayersFor(type);
    if (layers.empty())
        return nullptr;
    BBitmap* bitmap = new BBitmap(BRect(0, 0, kSize - 1, kSize - 1), B_RGB32);
    uint32* bits = static_cast<uint32*>(bitmap->Bits());
    // Counted in pixels, as bits is indexed by uint32; a row may hold more than kSize of them.
    const int32 stride = bitmap->BytesPerRow() / 4;
    for (int32 y = 0; y < kSize; y++) {
        for (int32 x = 0; x < kSize; x++) {
            rgb_color color = background;
            for (const Layer& layer : layers) {
                int32 inside = 0;
                for (int32 sy = 0; sy < kSamples; sy++) {
                    for (int32 sx = 0; sx < kSamples; sx++) {
                        // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and
                        // 0.875 of the pixel.
                        const float px = float(x) + (float(sx) + 0.5f) / kSamples;
                        const float py = float(y) + (float(sy) + 0.5f) / kSamples;
                        if (layer.shape(px, py) <= 0)
                            inside++;
                    }
                }
                // The covered share of the pixel: 4 samples of 16 give 0.25. The layer is mixed
                // over what the earlier layers left.
                const float amount = float(inside) / float(kSamples * kSamples);
                color.red = Mix(color.red, layer.color.red, amount);
                color.green = Mix(color.green, layer.color.green, amount);
                color.blue = Mix(color.blue, layer.color.blue, amount);
            }
            // Always opaque, whatever the background's alpha.
            bits[y * stride + x] = 0xff000000u | (uint32(color.red) << 16) |
                                   (uint32(color.green) << 8) | uint32(color.blue);
        }
    }
    return bitmap;
}
