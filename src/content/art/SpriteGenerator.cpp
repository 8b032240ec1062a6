/*
 * Draws the interface sprites from formulas at whatever size is asked for. GenerateSprite limits
 * the size and finds the name, then Icon or Panel gives Rasterize a function that it calls at each
 * pixel centre, and Coverage turns the resulting distance into alpha. Icons are designed in a
 * square from -1 to 1 with y up, while panels are measured directly in pixels. Colour is white or
 * grey, leaving the tint to whoever draws the sprite. The drawing functions keep no state; the
 * shared name list is built once on first use.
 */
#include "content/art/SpriteGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "platform/math/angles.h"

namespace content {

using engine::kMaxSpriteSide;
using engine::kPi;
using engine::RgbaImage;

namespace {

// Shapes are signed distance functions (negative inside): edges come out anti-aliased at
// whatever size they are sampled, which is what keeps the icons crisp.
struct P {
    float x = 0, y = 0;
};
P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
P operator*(P a, float s) {
    return {a.x * s, a.y * s};
}
float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
float Length(P a) {
    return std::sqrt(Dot(a, a));
}

float Circle(P p, P c, float r) {
    return Length(p - c) - r;
}

float RoundBox(P p, P c, P half, float r) {
    P q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    P outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float Capsule(P p, P a, P b, float r) {
    P pa = p - a, ba = b - a;
    // How far along a to b the nearest point lies. Clamping to 0..1 makes the ends round; a and b
    // must differ, as their squared distance is the divisor.
    float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.f, 1.f);
    return Length(pa - ba * h) - r;
}

// Exact distance to a closed outline. The loop keeps the smallest squared distance to an edge,
// saving the root for the end, and flips the sign at each edge crossed by a horizontal ray from p,
// so an odd count means inside. The points may run either way round, but neighbours must not
// coincide.
float Polygon(P p, std::initializer_list<P> points) {
    const P* v = points.begin();
    int n = int(points.size());
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        P e = v[j] - v[i];
        P w = p - v[i];
        P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
        d = std::min(d, Dot(b, b));
        // One comparison includes equality and the other does not, so a ray passing exactly
        // through a vertex is not counted for both edges that meet there.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A band of half-thickness `t` along a circle of radius `radius` from `fromDeg` to `toDeg`
// (counter-clockwise), with round ends.
float Arc(P p, P c, float radius, float t, float fromDeg, float toDeg) {
    P q = p - c;
    float angle = std::atan2(q.y, q.x) * 180 / kPi;
    // Degrees past the start, wrapped to 0..360; adding 720 keeps the fmod argument positive. For
    // an arc from -50 to 50, a point at 0 gives 50, within the span of 100, while one at 180 gives
    // 230 and is measured to the nearer end. `toDeg` must not be below `fromDeg`.
    float rel = std::fmod(angle - fromDeg + 720.f, 360.f);
    if (rel <= toDeg - fromDeg) return std::fabs(Length(q) - radius) - t;
    P a = c + P{std::cos(fromDeg * kPi / 180), std::sin(fromDeg * kPi / 180)} * radius;
    P b = c + P{std::cos(toDeg * kPi / 180), std::sin(toDeg * kPi / 180)} * radius;
    return std::min(Length(p - a), Length(p - b)) - t;
}

// A five-pointed star with a point straight up; `inner` is the inner radius over the outer.
float Star(P p, float radius, float inner) {
    // The normals of two mirror lines, at 36 degrees. Reflecting across them and the vertical axis
    // folds all ten half-points of the star onto one, so a single edge is left to measure.
    const P k1{0.809016994f, -0.587785252f};
    const P k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p = p - k1 * (2 * std::max(Dot(k1, p), 0.f));
    p = p - k2 * (2 * std::max(Dot(k2, p), 0.f));
    p.x = std::fabs(p.x);
    p.y -= radius;
    // The edge from the tip, now at the origin, to the neighbouring notch, for a star of radius 1.
    // That is why `h` runs up to `radius` and not to 1.
    P ba = P{-k1.y, k1.x} * inner - P{0, 1};
    float h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.f, radius);
    float side = p.y * ba.x - p.x * ba.y;
    return Length(p - ba * h) * (side > 0 ? 1.f : -1.f);
}

float Union(float a, float b) {
    return std::min(a, b);
}
// Keeps what is in `a` and outside `cut`. The sign and the edge are right, though farther off the
// value can be just a bound; that suffices, as Coverage looks no farther than half a pixel.
float Subtract(float a, float cut) {
    return std::max(a, -cut);
}

// Adds the struck-through stroke of the "off" icons, with a clear gap around it.
float StrikeThrough(P p, float shape) {
    float stroke = Capsule(p, {-0.8f, 0.8f}, {0.8f, -0.8f}, 0.075f);
    float gap = Capsule(p, {-0.8f, 0.8f}, {0.8f, -0.8f}, 0.17f);
    // The gap is cut before the stroke is added, or it would erase the stroke. The widths leave
    // 0.17 - 0.075 = 0.095 clear on either side.
    return Union(Subtract(shape, gap), stroke);
}

// Turns the sample point clockwise, which makes the shape drawn from it appear turned
// counter-clockwise. At 90 degrees the point (0, 0.72) becomes (0.72, 0), the tip of the right
// arrow, so that arrow points up.
P Rotated(P p, float degrees) {
    float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

float Play(P p) {
    // Taking a constant off a distance grows the shape and rounds its corners: here the tip moves
    // from x 0.62 to 0.68.
    return Polygon(p, {{-0.42f, -0.58f}, {0.62f, 0}, {-0.42f, 0.58f}}) - 0.06f;
}

float Pause(P p) {
    return Union(RoundBox(p, {-0.3f, 0}, {0.16f, 0.62f}, 0.07f),
                 RoundBox(p, {0.3f, 0}, {0.16f, 0.62f}, 0.07f));
}

float Music(P p) {
    float heads = Union(Circle(p, {-0.42f, -0.5f}, 0.21f), Circle(p, {0.4f, -0.36f}, 0.21f));
    float stems = Union(RoundBox(p, {-0.27f, 0.04f}, {0.065f, 0.54f}, 0.02f),
                        RoundBox(p, {0.55f, 0.18f}, {0.065f, 0.54f}, 0.02f));
    // The beam's ends match the outer edges of the stems, -0.27 - 0.065 = -0.335 and 0.55 + 0.065
    // = 0.615, so move them together.
    float beam = Polygon(p, {{-0.335f, 0.42f}, {0.615f, 0.56f}, {0.615f, 0.74f}, {-0.335f, 0.6f}});
    return Union(Union(heads, stems), beam);
}

float Speaker(P p) {
    float box = RoundBox(p, {-0.54f, 0}, {0.17f, 0.22f}, 0.04f);
    float cone = Polygon(p, {{-0.42f, -0.22f}, {0.02f, -0.6f}, {0.02f, 0.6f}, {-0.42f, 0.22f}});
    return Union(box, cone - 0.02f);
}

float Effects(P p) {
    // Both arcs are centred on the cone's mouth at x 0.02, so the waves spread evenly from it.
    float waves =
        Union(Arc(p, {0.02f, 0}, 0.36f, 0.07f, -50, 50), Arc(p, {0.02f, 0}, 0.64f, 0.07f, -50, 50));
    return Union(Speaker(p), waves);
}

float EffectsOff(P p) {
    float cross = Union(Capsule(p, {0.32f, -0.2f}, {0.72f, 0.2f}, 0.07f),
                        Capsule(p, {0.32f, 0.2f}, {0.72f, -0.2f}, 0.07f));
    return Union(Speaker(p), cross);
}

float Vibration(P p) {
    // Hollows the box into a frame: adding 0.05 and taking the absolute value leaves a band from
    // the outer edge to 0.1 inside it.
    float phone = std::fabs(RoundBox(p, {0, 0}, {0.3f, 0.58f}, 0.1f) + 0.05f) - 0.05f;
    float button = Circle(p, {0, -0.4f}, 0.05f);
    // A distance this large stands for an empty shape, so the first Union simply takes the first
    // stroke.
    float shake = 1e9f;
    for (float side : {-1.f, 1.f}) {
        float x0 = side * 0.48f, x1 = side * 0.62f, x2 = side * 0.76f;
        shake = Union(shake, Capsule(p, {x0, -0.3f}, {x1, -0.1f}, 0.05f));
        shake = Union(shake, Capsule(p, {x1, -0.1f}, {x0, 0.1f}, 0.05f));
        shake = Union(shake, Capsule(p, {x0, 0.1f}, {x1, 0.3f}, 0.05f));
        shake = Union(shake, Capsule(p, {x2, -0.16f}, {x2, 0.16f}, 0.05f));
    }
    return Union(Union(phone, button), shake);
}

float LockBody(P p) {
    float body = RoundBox(p, {0, -0.3f}, {0.55f, 0.42f}, 0.1f);
    float keyhole =
        Union(Circle(p, {0, -0.22f}, 0.11f), RoundBox(p, {0, -0.42f}, {0.045f, 0.15f}, 0));
    return Subtract(body, keyhole);
}

float Lock(P p) {
    // The legs run down to y 0, below the body's top at -0.3 + 0.42 = 0.12, so shackle and body
    // join without a seam.
    float shackle = Union(Arc(p, {0, 0.2f}, 0.33f, 0.09f, 0, 180),
                          Union(Capsule(p, {-0.33f, 0.2f}, {-0.33f, 0}, 0.09f),
                                Capsule(p, {0.33f, 0.2f}, {0.33f, 0}, 0.09f)));
    return Union(LockBody(p), shackle);
}

float Unlock(P p) {
    // The ring sits 0.2 higher than in Lock. The left leg still reaches into the body, while the
    // right one ends at 0.3 - 0.09 = 0.21, clear of the body's top at 0.12, which makes it read as
    // open.
    float shackle = Union(Arc(p, {0, 0.4f}, 0.33f, 0.09f, 0, 180),
                          Union(Capsule(p, {-0.33f, 0.4f}, {-0.33f, 0}, 0.09f),
                                Capsule(p, {0.33f, 0.4f}, {0.33f, 0.3f}, 0.09f)));
    return Union(LockBody(p), shackle);
}

float ArrowRight(P p) {
    float shaft = Capsule(p, {-0.68f, 0}, {0.2f, 0}, 0.11f);
    float head = Polygon(p, {{0.02f, 0.5f}, {0.72f, 0}, {0.02f, -0.5f}}) - 0.05f;
    return Union(shaft, head);
}

float Check(P p) {
    // Both strokes share the point (-0.16, -0.44) and the same radius, so their round ends form a
    // smooth corner.
    return Union(Capsule(p, {-0.6f, 0.02f}, {-0.16f, -0.44f}, 0.12f),
                 Capsule(p, {-0.16f, -0.44f}, {0.64f, 0.46f}, 0.12f));
}

float Close(P p) {
    return Union(Capsule(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.12f),
                 Capsule(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.12f));
}

float Home(P p) {
    float roof = Polygon(p, {{-0.8f, 0.02f}, {0, 0.78f}, {0.8f, 0.02f}}) - 0.04f;
    float body = RoundBox(p, {0, -0.34f}, {0.52f, 0.42f}, 0.05f);
    // The door reaches down to -0.78, just past the wall's bottom at -0.76, so the cut is open
    // below instead of leaving a thin sill.
    float door = RoundBox(p, {0, -0.52f}, {0.14f, 0.26f}, 0.03f);
    return Subtract(Union(roof, body), door);
}

float Restart(P p) {
    // The end is given as 360, not 0, because Arc takes its span as `toDeg` minus `fromDeg`: 290
    // degrees, with the gap between 0 and 70 at the upper right.
    float arc = Arc(p, {0, 0}, 0.55f, 0.11f, 70, 360);
    // The arrow head at the arc's open end, pointing along the turn.
    float head = Polygon(p, {{0.33f, 0.2f}, {0.8f, 0.2f}, {0.57f, -0.16f}}) - 0.02f;
    return Union(arc, head);
}

float Settings(P p) {
    float r = Length(p);
    float angle = std::atan2(p.y, p.x);
    // Eight waves round the circle make eight teeth. Multiplying by 2.5 and clamping flattens tips
    // and notches and steepens the flanks, and the radius then runs between 0.47 and 0.73.
    float teeth = std::clamp(std::cos(angle * 8) * 2.5f, -1.f, 1.f);
    float outline = r - (0.6f + 0.13f * teeth);
    // The radius changes with the angle, so `outline` overstates the distance on the flanks; the
    // 0.8 tempers that without moving the edge.
    return Subtract(outline * 0.8f, Circle(p, {0, 0}, 0.24f));
}

float StarFilled(P p) {
    // The centre is lowered by 0.06 because a star reaches less far down than up: radius 0.82 puts
    // the tip at 0.76 and the lower points near -0.72.
    return Star(p + P{0, 0.06f}, 0.82f, 0.45f) + 0.0f;
}

float StarOutline(P p) {
    // A band 0.07 to each side of a smaller star. Its tip reaches 0.70 + 0.07 = 0.77, about level
    // with the filled star's 0.76, so the two can stand side by side.
    return std::fabs(Star(p + P{0, 0.06f}, 0.76f, 0.45f)) - 0.07f;
}

// Slow motion: a snail, its shell a spiral.
float Snail(P p) {
    const P centre{0.14f, 0.06f};
    float shell = Circle(p, centre, 0.45f);
    // The groove: the nearest turn of r = 0.06 + 0.034 θ, for θ up to 3.5 turns of π.
    P q = p - centre;
    float angle = std::atan2(q.y, q.x);
    if (angle < 0) angle += 2 * kPi;
    float groove = 1e9f;
    // Visits each turn of the spiral along this direction. Straight left, at angle π, that is θ =
    // π and 3π, with grooves at radii of about 0.17 and 0.38. The last turn ends near 0.43, still
    // inside the shell's 0.45.
    for (float theta = angle; theta <= 3.5f * kPi; theta += 2 * kPi)
        groove = std::min(groove, std::fabs(Length(q) - (0.06f + 0.034f * theta)));
    shell = Subtract(shell, groove - 0.045f);
    float foot = Capsule(p, {-0.76f, -0.44f}, {0.76f, -0.44f}, 0.12f);
    float head = Capsule(p, {-0.62f, -0.44f}, {-0.68f, -0.06f}, 0.13f);
    float feelers = Union(Capsule(p, {-0.7f, -0.04f}, {-0.86f, 0.3f}, 0.045f),
                          Capsule(p, {-0.62f, -0.04f}, {-0.52f, 0.34f}, 0.045f));
    float tips = Union(Circle(p, {-0.86f, 0.3f}, 0.08f), Circle(p, {-0.52f, 0.34f}, 0.08f));
    return Union(Union(shell, foot), Union(head, Union(feelers, tips)));
}

// Watching a video: a television with a play triangle on its screen.
float Video(P p) {
    // The same hollowing as the phone in Vibration, with a frame 0.16 thick. It leaves a screen
    // 0.64 by 0.36 in half size around y -0.1, the height at which the play triangle is centred.
    float frame = std::fabs(RoundBox(p, {0, -0.1f}, {0.8f, 0.52f}, 0.14f) + 0.08f) - 0.08f;
    float aerials = Union(Capsule(p, {-0.06f, 0.42f}, {-0.34f, 0.8f}, 0.05f),
                          Capsule(p, {0.06f, 0.42f}, {0.34f, 0.8f}, 0.05f));
    float feet = Union(Capsule(p, {-0.46f, -0.62f}, {-0.54f, -0.8f}, 0.05f),
                       Capsule(p, {0.46f, -0.62f}, {0.54f, -0.8f}, 0.05f));
    float play = Polygon(p, {{-0.18f, -0.36f}, {0.3f, -0.1f}, {-0.18f, 0.16f}}) - 0.04f;
    return Union(Union(frame, aerials), Union(feet, play));
}

// The laser mode's card: a beam from the upper left strikes a planet dotted with shapes.
float ModeLaser(P p) {
    const P centre{0.22f, -0.22f};
    float planet = Circle(p, centre, 0.6f);
    float shapes = Union(RoundBox(p, {0.42f, 0.02f}, {0.1f, 0.1f}, 0.02f),
                         Union(Circle(p, {0.02f, -0.42f}, 0.1f),
                               Polygon(p, {{0.32f, -0.62f}, {0.5f, -0.62f}, {0.41f, -0.46f}})));
    planet = Subtract(planet, shapes);
    // The hit point is about 0.59 from the planet's centre, practically on its rim at 0.6.
    const P hit{-0.2f, 0.2f};
    float beam = Capsule(p, {-0.86f, 0.86f}, hit, 0.07f);
    float gap = Capsule(p, {-0.86f, 0.86f}, hit, 0.16f);
    float spark = Circle(p, hit, 0.17f);
    // The gap is taken from the planet alone, before beam and spark are added. Around the spark it
    // has radius 0.17 + 0.09 = 0.26 against the drawn 0.18, leaving a clear ring of 0.08.
    return Union(Subtract(planet, Union(gap, spark - 0.09f)), Union(beam, spark - 0.01f));
}

// The rocket mode's card: a rocket climbing to the upper right, its flame behind it.
float ModeRocket(P p) {
    // The rocket is described pointing straight up; sampling it through -45 degrees tilts it to
    // the upper right.
    P q = Rotated(p, -45);
    float body = RoundBox(q, {0, 0.02f}, {0.2f, 0.42f}, 0.16f);
    float nose = Polygon(q, {{-0.2f, 0.34f}, {0, 0.78f}, {0.2f, 0.34f}}) - 0.02f;
    float window = Circle(q, {0, 0.18f}, 0.08f);
    float fins = Union(Polygon(q, {{-0.2f, -0.08f}, {-0.44f, -0.46f}, {-0.2f, -0.34f}}),
                       Polygon(q, {{0.2f, -0.08f}, {0.44f, -0.46f}, {0.2f, -0.34f}})) -
                 0.02f;
    // The flame begins at -0.46 and the body ends at -0.40, so a narrow gap keeps them apart.
    float flame = Polygon(q, {{-0.12f, -0.48f}, {0, -0.86f}, {0.12f, -0.48f}}) - 0.02f;
    return Union(Subtract(Union(body, nose), window), Union(fins, flame));
}

using IconShape = float (*)(P);

struct IconEntry {
    std::string_view name;
    IconShape shape;
};

float MusicOff(P p) {
    return StrikeThrough(p, Music(p));
}
float VibrationOff(P p) {
    return StrikeThrough(p, Vibration(p));
}
float ArrowLeft(P p) {
    return ArrowRight(Rotated(p, 180));
}
float ArrowUp(P p) {
    return ArrowRight(Rotated(p, 90));
}
float ArrowDown(P p) {
    return ArrowRight(Rotated(p, -90));
}

// Adding a row is enough to publish an icon, since both the name list and GenerateSprite read this
// table. Names should be unique, because the first match is the one drawn.
constexpr IconEntry kIcons[] = {
    {"play", Play},
    {"pause", Pause},
    {"music", Music},
    {"music_off", MusicOff},
    {"effects", Effects},
    {"effects_off", EffectsOff},
    {"vibration", Vibration},
    {"vibration_off", VibrationOff},
    {"lock", Lock},
    {"unlock", Unlock},
    {"arrow_left", ArrowLeft},
    {"arrow_right", ArrowRight},
    {"arrow_up", ArrowUp},
    {"arrow_down", ArrowDown},
    {"star", StarFilled},
    {"star_outline", StarOutline},
    {"check", Check},
    {"close", Close},
    {"home", Home},
    {"restart", Restart},
    {"settings", Settings},
    {"snail", Snail},
    {"video", Video},
    {"mode_laser", ModeLaser},
    {"mode_rocket", ModeRocket},
};

// Each name here except "button" needs its own branch in Panel, which draws whatever falls through
// as a button. "knob" is not listed, so AllNames and GenerateSprite name it separately.
constexpr std::array<std::string_view, 6> kPanels = {"white",  "panel", "panel_outline",
                                                     "button", "bar",   "circle"};

const std::vector<std::string_view>& AllNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list(kPanels.begin(), kPanels.end());
        for (const IconEntry& icon : kIcons) list.push_back(icon.name);
        list.push_back("knob");
        return list;
    }();
    return names;
}

// Clamps before scaling, so values outside 0..1 cannot wrap round in the byte; 0.78 becomes 199.
uint8_t Byte(float unit) {
    return uint8_t(std::lround(std::clamp(unit, 0.f, 1.f) * 255));
}

// `shade(x, y)` gives {brightness, coverage} for the pixel centre (x, y), in pixels from the
// bottom-left.
RgbaImage Rasterize(int w, int h,
                    const std::function<std::pair<float, float>(float, float)>& shade) {
    RgbaImage image(w, h);
    for (int row = 0; row < h; ++row) {
        // Row 0 is the top of the image while shapes count y upwards, so rows are flipped: in an
        // image 4 high, row 0 samples y 3.5 and row 3 samples 0.5.
        float y = float(h - 1 - row) + 0.5f;
        for (int column = 0; column < w; ++column) {
            auto [brightness, coverage] = shade(float(column) + 0.5f, y);
            uint8_t* px = image.At(column, row);
            uint8_t value = Byte(brightness);
            // Colour is not multiplied by coverage, so half-covered edge pixels keep full
            // brightness and differ in alpha alone.
            px[0] = px[1] = px[2] = value;
            px[3] = Byte(coverage);
        }
    }
    return image;
}

// Coverage of a pixel whose centre lies `d` pixels from the edge (negative inside).
float Coverage(float d) {
    // A ramp one pixel wide: 0.5 on the edge itself, full from half a pixel inside and none from
    // half a pixel outside.
    return std::clamp(0.5f - d, 0.f, 1.f);
}

RgbaImage Icon(int w, int h, IconShape shape) {
    float side = float(std::min(w, h));
    // The shorter side spans the -1..1 square, so an icon is centred and not stretched in an
    // oblong image. At 200 by 100 a pixel is 0.02 and x runs from -2 to 2.
    float pixel = 2 / side;  // one pixel in the icon's -1..1 square
    P centre{float(w) * 0.5f, float(h) * 0.5f};
    return Rasterize(w, h, [&](float x, float y) {
        P p = (P{x, y} - centre) * pixel;
        // Dividing by the pixel size turns the icon's distance back into pixels, the unit Coverage
        // expects, so edges stay equally sharp at all sizes.
        return std::pair{1.f, Coverage(shape(p) / pixel)};
    });
}

RgbaImage Panel(std::string_view name, int w, int h) {
    P centre{float(w) * 0.5f, float(h) * 0.5f};
    P half = centre;
    float shortSide = float(std::min(w, h));
    if (name == "white") return Rasterize(w, h, [](float, float) { return std::pair{1.f, 1.f}; });
    if (name == "circle" || name == "knob") {
        float r = shortSide * 0.5f;
        float rim = std::max(1.5f, shortSide * 0.08f);
        bool knob = name == "knob";
        return Rasterize(w, h, [=](float x, float y) {
            float d = Circle({x, y}, centre, r);
            // The knob is the same circle with a darker ring just inside its edge: at 100 pixels
            // the ring is 8 wide.
            float brightness = knob && d > -rim ? 0.78f : 1.f;
            return std::pair{brightness, Coverage(d)};
        });
    }
    if (name == "bar") {
        // A corner radius of half the shorter side turns the ends into full half circles.
        float r = shortSide * 0.5f;
        return Rasterize(w, h, [=](float x, float y) {
            return std::pair{1.f, Coverage(RoundBox({x, y}, centre, half, r))};
        });
    }
    // Corners follow the size within limits: a shorter side of 100 gives 20, while 400 would give
    // 80 and is held at 48.
    float r = std::clamp(shortSide * 0.2f, 1.f, 48.f);
    if (name == "panel") {
        return Rasterize(w, h, [=](float x, float y) {
            return std::pair{1.f, Coverage(RoundBox({x, y}, centre, half, r))};
        });
    }
    if (name == "panel_outline") {
        float thickness = std::max(1.5f, shortSide * 0.04f);
        return Rasterize(w, h, [=](float x, float y) {
            float d = RoundBox({x, y}, centre, half, r);
            // Moves the band inwards by half its thickness, so its outer side lies on the panel's
            // edge and is not cut off by the image border.
            return std::pair{1.f, Coverage(std::fabs(d + thickness * 0.5f) - thickness * 0.5f)};
        });
    }
    // "button": lit from above, with a rim so it reads as pressable on any background.
    float rim = std::max(1.5f, shortSide * 0.05f);
    return Rasterize(w, h, [=](float x, float y) {
        float d = RoundBox({x, y}, centre, half, r);
        // y counts from the bottom, so brightness climbs from about 0.84 there to 1 at the top;
        // the rim is then darkened by a fifth.
        float brightness = 0.84f + 0.16f * (y / float(h));
        if (d > -rim) brightness *= 0.8f;
        return std::pair{brightness, Coverage(d)};
    });
}

}  // namespace

// The span looks into a static list that is not changed after it is built, so callers may keep it.
std::span<const std::string_view> GeneratedSpriteNames() {
    return AllNames();
}

bool IsGeneratedSprite(std::string_view name) {
    const auto& names = AllNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Gives an empty image for a size below 1 or an unknown name, so callers must be ready for one.
// Each side is capped separately, which means an oversized request can come back with other
// proportions than it asked for.
RgbaImage GenerateSprite(std::string_view name, int width, int height) {
    if (width < 1 || height < 1) return {};
    width = std::min(width, kMaxSpriteSide);
    height = std::min(height, kMaxSpriteSide);
    for (const IconEntry& icon : kIcons)
        if (icon.name == name) return Icon(width, height, icon.shape);
    if (name == "knob" || std::find(kPanels.begin(), kPanels.end(), name) != kPanels.end())
        return Panel(name, width, height);
    return {};
}

}  // namespace content
