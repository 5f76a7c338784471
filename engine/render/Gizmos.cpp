/*
 * Records gizmo calls in one process-wide list in place of drawing them. The Draw functions all
 * pass through Sink::Add, which stamps the current colour on the call, so a colour must be set
 * before the shapes it is meant for.
 */
#include "engine/render/Gizmos.h"

namespace Engine {

namespace {

struct Sink {
    std::vector<Gizmos::Call> calls;
    Color color = Color::white();

    static Sink& Get() {
        static Sink sink;
        return sink;
    }

    void Add(Gizmos::Shape shape, Vector3 from, Vector3 to, float radius) {
        // A long run must not grow without bound: keep the most recent calls.
        constexpr std::size_t kMax = 8192;
        // On reaching 8192 calls the oldest 4096 go at once, so the shift of the remaining
        // elements is paid once per 4096 calls and not on each one.
        if (calls.size() >= kMax) calls.erase(calls.begin(), calls.begin() + kMax / 2);
        calls.push_back(Gizmos::Call{shape, from, to, radius, color});
    }
};

} // namespace

Color Gizmos::color() { return Sink::Get().color; }
void Gizmos::color(Color value) { Sink::Get().color = value; }

void Gizmos::DrawLine(Vector3 from, Vector3 to) { Sink::Get().Add(Shape::Line, from, to, 0.0f); }
void Gizmos::DrawRay(Vector3 from, Vector3 direction) { Sink::Get().Add(Shape::Ray, from, direction, 0.0f); }
// A sphere has no second point, so the centre fills both.
void Gizmos::DrawSphere(Vector3 center, float radius) { Sink::Get().Add(Shape::Sphere, center, center, radius); }
void Gizmos::DrawWireSphere(Vector3 center, float radius) { Sink::Get().Add(Shape::WireSphere, center, center, radius); }
void Gizmos::DrawCube(Vector3 center, Vector3 size) { Sink::Get().Add(Shape::Cube, center, size, 0.0f); }
void Gizmos::DrawWireCube(Vector3 center, Vector3 size) { Sink::Get().Add(Shape::WireCube, center, size, 0.0f); }

const std::vector<Gizmos::Call>& Gizmos::calls() { return Sink::Get().calls; }

void Gizmos::Clear() {
    Sink::Get().calls.clear();
    Sink::Get().color = Color::white();
}

} // namespace Engine
