/*
 * Plays the laser in a small hand-built scene and checks what it does to the damage bar, the
 * shapes, the beam, the sound and the vibration. LaserLevel wires camera, planet, laser and switch
 * together; a test then feeds pointer or touch events, steps the engine frame by frame and reads
 * the results. Input takes effect only when a frame runs, so the order of feeding and stepping
 * decides what a test sees. Times are chosen around two spans: the 1.5 s between counted planet
 * hits and the delay for which a released beam stays up. Table-driven tests build a new level for
 * each case, so bar and beam start afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "laser_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "world/laser/LaserScript.h"
#include "world/laser/SwitchLasersScript.h"

using namespace laser_test;

namespace {

constexpr float kRestingWidth = 0.2f;
constexpr float kGrowWidth = 0.1f;
// In seconds. At 64 frames a second this is 12.8 frames, so a released beam is still up after 12
// frames and gone after 13 or so; the waits in the tests lean on that.
constexpr float kDisableDelay = 0.2f;

// The smallest laser level: a camera at the origin looking at a planet of radius 2 ten
// metres away, and a laser with two strands, its effects and trail, aimed by a camera on
// its end point that sees what the view camera sees.
struct LaserLevel : LaserServices {
    GameObject* planet = nullptr;
    LaserScript* laser = nullptr;
    SwitchLasersScript* trigger = nullptr;
    // Points at components that belong to the engine's objects. The first entry is the wide
    // strand, and the width and visibility checks read that one, so it has to stay in front.
    std::vector<LineRenderer*> strands;

    LaserLevel() {
        GameObject& view = engine.CreateObject("Main Camera");
        view.SetTag(Camera::kMainCameraTag);
        view.AddComponent<Camera>();

        planet = &engine.CreateObject("Earth");
        planet->SetTag("earth");
        planet->SetPosition({0, 0, 10});
        planet->SetLocalScale({4, 4, 4});
        planet->AddComponent<SphereCollider>();

        GameObject& object = engine.CreateObject("Laser");
        laser = &object.AddComponent<LaserScript>();
        // The strands get different widths, 0.2 and 0.1.
        for (float width : {kRestingWidth, kRestingWidth / 2}) {
            auto& line = engine.CreateObject("Strand", &object).AddComponent<LineRenderer>();
            line.widthMultiplier = width;
            laser->lineRenderers.emplace_back(line);
            strands.push_back(&line);
        }
        GameObject& fire = engine.CreateObject("firePoint", &object);
        // A world position, one metre below the camera and one ahead, so the beam starts off the
        // line of sight and its path differs from the view ray.
        fire.SetPosition({0, -1, 1});
        laser->firePoint = Ref<GameObject>(fire);
        GameObject& end = engine.CreateObject("endPoint", &view);
        // Switched off because it is there to aim and not to draw. As a child of the view object
        // with no offset of its own it shares that camera's place and direction.
        end.AddComponent<Camera>().SetEnabled(false);
        laser->endPoint = Ref<GameObject>(end);
        laser->endVFX = Ref<GameObject>(Effect("endVFX", object));
        laser->psVFX = Ref<GameObject>(Effect("psVFX", object));
        GameObject& marks = engine.CreateObject("trailVFX", &object);
        marks.AddComponent<ParticleSystem>().playOnAwake = false;
        laser->trailVFX = Ref<GameObject>(marks);
        laser->trail = true;
        laser->trailInterval = 0.05f;
        laser->maximumLenght = 100;
        laser->growWidth = kGrowWidth;
        laser->growSpeed = 0.04f;
        laser->shrinkSpeed = 0.05f;
        laser->disableDelay = kDisableDelay;

        trigger = &engine.CreateObject("LaserSwitch").AddComponent<SwitchLasersScript>();
        trigger->Lasers = {Ref<GameObject>(object)};
        // One frame passes before a test feeds anything, so the first press meets a scene that has
        // already been stepped once.
        Frames(1);
    }

    // Builds an effect of two particle systems, a parent and a child, neither playing by itself,
    // so that what plays is up to the laser.
    GameObject* Effect(const std::string& name, GameObject& parent) {
        GameObject& effect = engine.CreateObject(name, &parent);
        effect.AddComponent<ParticleSystem>().playOnAwake = false;
        engine.CreateObject(name + "Sparks", &effect).AddComponent<ParticleSystem>().playOnAwake =
            false;
        return &effect;
    }

    // A box standing in front of the planet's face, in the middle of the view unless moved.
    GameObject& Box(const std::string& name, const std::string& tag, Vector3 at = {0, 0, 7.5f}) {
        // With sides of 0.6 and its centre at z 7.5 the default box spans z 7.2 to 7.8, just clear
        // of the planet's face at z 8, so a ray down the middle of the view meets the box first.
        GameObject& box = engine.CreateObject(name);
        box.SetTag(tag);
        box.SetPosition(at);
        box.SetLocalScale({0.6f, 0.6f, 0.6f});
        box.AddComponent<BoxCollider>();
        return box;
    }

    // Projects the planet's centre, which lies straight ahead of the camera. A default Box covers
    // this same point, so a press here lands on the box when one is standing.
    Vector2 PlanetFace() const { return ScreenPoint({0, 0, 10}); }
    bool BeamShown() const { return strands.front()->Enabled(); }
};

}  // namespace

TEST(LaserDamage, ASteadyBeamCountsOncePerLatchAndTheTenthHitFillsTheBarExactlyAndFails) {
    LaserLevel s;
    s.Down(s.PlanetFace());
    std::vector<double> hitTimes;
    std::vector<float> fills;
    bool failedBeforeTenth = false;
    // Ten hits have nine gaps of at least 1.5 s between them, so the tenth comes no sooner than
    // 13.5 s after the first; 18 s leaves room for it and for an eleventh to show up if one were
    // counted.
    for (double end = s.Now() + 18; s.Now() < end;) {
        s.Frames(1);
        // A hit is noticed by the fill changing from the last one recorded, or from zero before
        // the first. A bar that was reset later would also add an entry and break the count of
        // ten.
        if (s.bar->FillAmount() != (fills.empty() ? 0.0f : fills.back())) {
            hitTimes.push_back(s.Now());
            fills.push_back(s.bar->FillAmount());
        }
        // Checked after the hit is recorded, so a panel that opens in the same frame as the tenth
        // hit is accepted and one that opens earlier is not.
        if (hitTimes.size() < 10 && s.FailurePanelOpen()) failedBeforeTenth = true;
    }

    ASSERT_EQ(hitTimes.size(), 10u);
    for (size_t i = 1; i < hitTimes.size(); ++i) {
        double gap = hitTimes[i] - hitTimes[i - 1];
        EXPECT_GE(gap, 1.5) << "hit " << i + 1;
        // 1.5 s is exactly 96 frames, so these two bounds admit a gap of 96 or 97 frames and
        // nothing else.
        EXPECT_LT(gap, 1.5 + 2 * kFrame) << "hit " << i + 1;
    }
    EXPECT_LT(fills[8], 1.0f);
    // Compared exactly on purpose: tenths added up in single precision can miss 1 by a rounding
    // step, and a bar just short of full would not do.
    EXPECT_EQ(fills[9], 1.0f);
    EXPECT_FALSE(failedBeforeTenth);
    EXPECT_TRUE(s.FailurePanelOpen());
    // The press stays on the planet for another eight seconds; the full bar fails only once,
    // and the lost level has let the laser go.
    EXPECT_EQ(s.log.Count("LEVEL Failked"), 1);
    EXPECT_FALSE(s.trigger->status);
    EXPECT_FALSE(s.BeamShown());
}

TEST(LaserDamage, PlanetHitsWithinTheLatchOfACountedHitAreNotCounted) {
    struct Case {
        // The case 0, 1.0, 2.0 shows where the latch is measured from. The tap at 1.0 is ignored,
        // and the one at 2.0 counts because it is 2 s after the counted hit; had the ignored tap
        // restarted the latch, the fill would stay at 0.1.
        std::vector<double> taps;  // seconds after the first
        float fill;
    };
    const Case cases[] = {
        {{0, 0.3, 0.6, 0.9, 1.2}, 0.1f},
        {{0, 1.6}, 0.2f},
        {{0, 1.0, 2.0}, 0.2f},
        {{0, 1.6, 3.2}, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.taps));
        LaserLevel s;
        double start = s.Now();
        for (double at : c.taps) {
            // Waits until a time measured from the start and not from the last tap, since each tap
            // itself uses two frames that would otherwise add up.
            s.Run(start + at - s.Now());
            s.Tap(s.PlanetFace());
        }
        s.Run(2);
        EXPECT_FLOAT_EQ(s.bar->FillAmount(), c.fill);
    }
}

// The pointer as one input device presses it: the primary mouse button or the first touch.
struct Pointer {
    bool touch;
    LaserLevel& s;
    // Each of these methods feeds one event and runs one frame, so a press followed at once by a
    // release is a two-frame tap. The touch keeps id 1 throughout to remain the same finger.
    void Press(Vector2 at) {
        s.input.Feed(touch ? InputEvent::TouchBegin(1, at) : InputEvent::PointerDown(at));
        s.Frames(1);
    }
    void MoveTo(Vector2 at) {
        s.input.Feed(touch ? InputEvent::TouchMove(1, at) : InputEvent::PointerMove(at));
        s.Frames(1);
    }
    void Release(Vector2 at) {
        s.input.Feed(touch ? InputEvent::TouchEnd(1, at) : InputEvent::PointerUp(at));
        s.Frames(1);
    }
};

// Mouse and touch play by one rule: a beam that stays where it has just burnt a shape away
// spares the planet; one pressed on bare planet, or moved onto it, counts a hit.
TEST(LaserDamage, OnlyABeamPressedOrMovedOntoBarePlanetCountsAHitWithMouseAndTouchAlike) {
    struct Case {
        const char* gesture;
        // Both points are on the screen. The lambdas capture nothing, which lets them convert to
        // this plain function pointer.
        void (*play)(Pointer&, Vector2 shape, Vector2 bare);
        float fill;
        bool shapeBurnt;
    };
    const Case cases[] = {
        {"a press held on a shape",
         [](Pointer& p, Vector2 shape, Vector2) {
             p.Press(shape);
             // The shape goes early in the hold and leaves the planet under the beam for the rest
             // of it, which must cost nothing.
             p.s.Run(0.3);
             p.Release(shape);
         },
         0, true},
        {"a tap on a shape",
         [](Pointer& p, Vector2 shape, Vector2) {
             p.Press(shape);
             p.Release(shape);
         },
         0, true},
        {"a press on a shape that wobbles within where it stood",
         [](Pointer& p, Vector2 shape, Vector2) {
             p.Press(shape);
             p.MoveTo(shape + Vector2{4, -3});
             p.s.Run(0.2);
             p.Release(shape + Vector2{4, -3});
         },
         0, true},
        {"a tap on a shape, then a press off target dragged over bare planet while it fades",
         [](Pointer& p, Vector2 shape, Vector2 bare) {
             p.Press(shape);
             p.Release(shape);
             // This point misses the planet, so the second press does not fire. The drag and
             // release end 9 frames after the first release, about 0.14 s, while the old beam is
             // still fading.
             Vector2 sky = p.s.ScreenPoint({6, 3, 10});
             p.Press(sky);
             p.MoveTo(bare);
             p.s.Run(0.1);
             p.Release(bare);
         },
         0, true},
        {"a tap on a shape, then the planet turns bare ground under the fading beam",
         [](Pointer& p, Vector2 shape, Vector2) {
             p.Press(shape);
             p.Release(shape);
             // The burnt shape goes round with the planet; the beam stays where it was let go.
             if (GameObject* burnt = p.s.engine.Find("Shape1", true))
                 burnt->SetPosition({3, 0, 7.5f});
             // Half the disable delay, so the beam is still up while bare planet lies under it.
             p.s.Run(0.1);
         },
         0, true},
        {"a tap on bare planet",
         [](Pointer& p, Vector2, Vector2 bare) {
             p.Press(bare);
             p.Release(bare);
         },
         0.1f, false},
        {"a press on a shape dragged onto bare planet",
         [](Pointer& p, Vector2 shape, Vector2 bare) {
             p.Press(shape);
             // The beam first rests where the shape stood, which is free; the single hit expected
             // here comes from moving on to bare planet.
             p.s.Frames(2);
             p.MoveTo(bare);
             p.s.Frames(2);
             p.Release(bare);
         },
         0.1f, true},
    };
    for (bool touch : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(touch ? "touch: " : "mouse: ") + c.gesture);
            LaserLevel s;
            GameObject& shape = s.Box("Shape1", "shape");
            Pointer pointer{touch, s};
            // The bare point's ray crosses the box's depth at x of about 0.9, well outside its
            // half width of 0.3, yet still meets the planet behind.
            c.play(pointer, s.ScreenPoint(shape.Position()), s.ScreenPoint({1.2f, 0, 10}));
            // Twice the delay, so the beam has had time to go out before its absence is checked.
            s.Run(2 * kDisableDelay);
            EXPECT_EQ(s.bar->FillAmount(), c.fill);
            EXPECT_EQ(!shape.ActiveSelf(), c.shapeBurnt);
            EXPECT_FALSE(s.BeamShown());
        }
    }
}

TEST(LaserDamage, APlanetHitVibratesOnlyWithVibrationOnAndCountsEitherWay) {
    for (bool vibration : {true, false}) {
        SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
        LaserLevel s;
        s.manager->Vibration = vibration;
        s.Tap(s.PlanetFace());
        EXPECT_EQ(s.bar->FillAmount(), 0.1f);
        EXPECT_EQ(s.Vibrations(), vibration ? 1 : 0);
    }
}

TEST(LaserTrigger, APressFiresOnlyOnThePlanetAShapeOrAnUntaggedObject) {
    struct Case {
        const char* tag;  // of a box in front of the planet; nullptr: a press on the planet
        bool fires;
    };
    const Case cases[] = {
        {nullptr, true}, {"shape", true}, {"Untagged", true}, {"Player", false}, {"Respawn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag ? c.tag : "earth");
        LaserLevel s;
        Vector2 at = s.PlanetFace();
        // The box stands between camera and planet, so its tag decides the outcome: a box that
        // does not fire also shields the planet behind it.
        if (c.tag) s.Box("Target", c.tag);
        s.Down(at);
        s.Frames(1);
        EXPECT_EQ(s.trigger->status, c.fires);
        EXPECT_EQ(s.trigger->AttackingStatus, c.fires);
        EXPECT_EQ(s.BeamShown(), c.fires);
        EXPECT_EQ(s.LaserSounds(), c.fires);
        EXPECT_EQ(s.log.Contains("Hiting Object "), c.fires);
        // Released in the refused cases too: status and sound must be off afterwards either way.
        // The beam is not checked here, since it outlives the release by the disable delay.
        s.Up(at);
        s.Frames(1);
        EXPECT_FALSE(s.trigger->status);
        EXPECT_FALSE(s.LaserSounds());
    }
}

TEST(LaserTrigger, APressThatBeganOffTargetNeverFiresWhenDraggedOntoThePlanet) {
    LaserLevel s;
    // The ray through this point passes more than 5 metres from the planet's centre, whose radius
    // is 2. Where the press begins settles whether it may fire; the half second spent on the
    // planet later does not change that.
    Vector2 sky = s.ScreenPoint({6, 3, 10});
    s.Down(sky);
    s.Frames(1);
    s.Move(s.PlanetFace());
    s.Run(0.5);
    s.Up(s.PlanetFace());
    s.Run(1);
    EXPECT_FALSE(s.trigger->status);
    EXPECT_FALSE(s.BeamShown());
    EXPECT_EQ(s.bar->FillAmount(), 0.0f);
}

TEST(LaserBeam, SweepingTheBeamRemovesEachShapeInTheFrameItIsHit) {
    LaserLevel s;
    std::vector<GameObject*> shapes;
    for (float x : {-1.0f, 0.0f, 1.0f})
        shapes.push_back(
            &s.Box("Shape" + std::to_string(shapes.size() + 1), "shape", {x, 0, 7.5f}));
    // Begins left of the first box, whose edge is at x -1.3, but still on the planet: the ray
    // passes about 1.96 from the centre, just inside the radius of 2. Further out the press would
    // miss and the sweep would never fire.
    s.Down(s.ScreenPoint({-1.5f, 0, 7.5f}));
    s.Frames(1);
    for (GameObject* shape : shapes) {
        s.Move(s.ScreenPoint(shape->Position()));
        s.Frames(1);
        EXPECT_FALSE(shape->ActiveSelf()) << shape->Name();
    }
}

TEST(LaserBeam, ReleasingKeepsTheBeamForDisableDelayAndItStillRemovesAShapeUnderTheLastPoint) {
    LaserLevel s;
    GameObject& early = s.Box("Shape1", "shape");
    // Both boxes stand in the same place and start inactive, so the tap reaches the planet. One is
    // shown while the beam lingers, the other after it has gone.
    GameObject& late = s.Box("Shape2", "shape");
    early.SetActive(false);
    late.SetActive(false);

    s.Tap(s.PlanetFace());
    // The tap runs two frames and the release belongs to the second, so the moment of release is
    // taken one frame back.
    double released = s.Now() - kFrame;
    // A shape turns under the spot the finger left.
    early.SetActive(true);
    s.Frames(2);
    EXPECT_FALSE(early.ActiveSelf());

    // Rounded to whole frames this stops 11 frames after the release, about 0.17 s, with the beam
    // still up. The three frames that follow make it 14, about 0.22 s, past the delay.
    s.Run(released + kDisableDelay - 2 * kFrame - s.Now());
    EXPECT_TRUE(s.BeamShown());
    s.Run(3 * kFrame);
    EXPECT_FALSE(s.BeamShown());
    for (LineRenderer* strand : s.strands) EXPECT_EQ(strand->widthMultiplier, 0.0f);

    // The beam is out by now, so a shape under the old spot has to survive.
    late.SetActive(true);
    s.Run(0.5);
    EXPECT_TRUE(late.ActiveSelf());
}

TEST(LaserBeam, TheStartPulsePeaksThenRestsAndAPressWhileFadingDropsTheSwitchOff) {
    LaserLevel s;
    s.Down(s.PlanetFace());
    float peak = 0;
    // 40 frames are 0.625 s, enough for the pulse to rise to 0.3 and settle back to 0.2. The peak
    // is sampled every frame because the final width alone would not show it.
    for (int frame = 0; frame < 40; ++frame) {
        s.Frames(1);
        peak = std::max(peak, s.strands.front()->widthMultiplier);
    }
    EXPECT_FLOAT_EQ(peak, kRestingWidth + kGrowWidth);
    EXPECT_FLOAT_EQ(s.strands.front()->widthMultiplier, kRestingWidth);

    s.Up(s.PlanetFace());
    // Four frames are about 0.06 s into the fade: the width has begun to shrink but the beam is
    // not yet switched off.
    s.Frames(4);
    EXPECT_LT(s.strands.front()->widthMultiplier, kRestingWidth);
    s.Down(s.PlanetFace());
    // Runs past the moment when the first release would have put the beam out. If the new press
    // left that switch-off pending, the beam would vanish here with the finger still down.
    s.Run(2 * kDisableDelay);
    EXPECT_TRUE(s.BeamShown());
    EXPECT_TRUE(s.trigger->status);
}

TEST(LaserTrigger, ATouchTapRemovesItsShapeAndACancelledTouchEndsTheBeamAndTheSound) {
    LaserLevel s;
    GameObject& shape = s.Box("Shape1", "shape");
    Vector2 at = s.ScreenPoint(shape.Position());
    s.input.Feed(InputEvent::TouchBegin(1, at));
    s.Frames(1);
    EXPECT_TRUE(s.LaserSounds());
    s.input.Feed(InputEvent::TouchEnd(1, at));
    s.Frames(1);
    EXPECT_FALSE(shape.ActiveSelf());
    EXPECT_FALSE(s.LaserSounds());

    // Lets the first beam fade out, so what follows is due to the second touch alone. That one has
    // a new id and lands on the planet, the shape being gone.
    s.Run(1);
    s.input.Feed(InputEvent::TouchBegin(2, s.PlanetFace()));
    s.Frames(1);
    EXPECT_TRUE(s.trigger->status);
    s.input.Feed(InputEvent::TouchCancel(2));
    s.Frames(1);
    EXPECT_FALSE(s.trigger->status);
    EXPECT_FALSE(s.LaserSounds());
    s.Run(2 * kDisableDelay);
    EXPECT_FALSE(s.BeamShown());
}

namespace {
// Remembers whether the beam showed in any frame.
class BeamWatch : public Component {
  public:
    // Must be set before the next frame runs, because OnFrame reads it without a check.
    const LineRenderer* strand = nullptr;
    bool seen = false;

  protected:
    // Once true it stays true, so a beam that came and went during a gesture is still known at the
    // end, when the beam is out in every case.
    void OnFrame() override { seen = seen || strand->Enabled(); }
};
}  // namespace

// On foot a press is a look or a shot, with the mouse and a finger alike: one that moves more
// than 2% of the screen's shorter side never fires, one that stays put fires where it is.
TEST(LaserOnFoot, ADragLooksWithoutFiringAndAStillPressShoots) {
    struct Case {
        const char* gesture;
        // The step is a distance in screen units, handed in because it depends on the screen's
        // size.
        void (*play)(Pointer&, Vector2 shape, Vector2 bare, float step);
        float fill;
        bool shapeBurnt;
        bool beamEverShown;
    };
    const Case cases[] = {
        {"a drag that begins on bare ground",
         [](Pointer& p, Vector2, Vector2 bare, float step) {
             p.Press(bare);
             // Each move is 1% of the shorter side, so the third one passes the 2% limit and the
             // press becomes a look. Holding still afterwards must not turn it back into a shot.
             for (int i = 1; i <= 6; ++i) p.MoveTo(bare + Vector2{step * static_cast<float>(i), 0});
             p.s.Run(0.3);
             p.Release(bare + Vector2{step * 6, 0});
         },
         0, false, false},
        {"a drag that begins on a shape",
         [](Pointer& p, Vector2 shape, Vector2, float step) {
             p.Press(shape);
             for (int i = 1; i <= 6; ++i)
                 p.MoveTo(shape + Vector2{0, step * static_cast<float>(i)});
             p.Release(shape + Vector2{0, step * 6});
         },
         0, false, false},
        {"a press held still on a shape",
         [](Pointer& p, Vector2 shape, Vector2, float) {
             p.Press(shape);
             p.s.Run(0.3);
             p.Release(shape);
         },
         0, true, true},
        {"a quick still tap on a shape",
         [](Pointer& p, Vector2 shape, Vector2, float) {
             p.Press(shape);
             // Released a frame after the press, and it must still shoot: the shape goes and the
             // beam is seen although no finger is down any more.
             p.Release(shape);
         },
         0, true, true},
        {"a press held still on bare ground",
         [](Pointer& p, Vector2, Vector2 bare, float) {
             p.Press(bare);
             p.s.Run(0.3);
             p.Release(bare);
         },
         0.1f, false, true},
        {"a shot on a shape, then dragged over bare ground",
         [](Pointer& p, Vector2 shape, Vector2 bare, float) {
             p.Press(shape);
             p.s.Run(0.3);
             // The shot has already been fired when the drag begins. With lookDistance set the
             // drag costs nothing, whereas the earlier mouse and touch test expects 0.1 for
             // dragging from a shape to bare planet.
             p.MoveTo(bare);
             p.s.Run(0.5);
             p.Release(bare);
         },
         0, true, true},
    };
    for (bool touch : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(touch ? "touch: " : "mouse: ") + c.gesture);
            LaserLevel s;
            // A fraction of the screen's shorter side. It is set before the press, as the limit
            // has to be in place when the gesture begins.
            s.trigger->lookDistance = 0.02f;
            GameObject& shape = s.Box("Shape1", "shape");
            Vector2 screen = UIScreenSize(s.engine);
            float step = 0.01f * std::min(screen.x, screen.y);  // six steps pass the 2%
            auto& watch = s.engine.CreateObject("BeamWatch").AddComponent<BeamWatch>();
            watch.strand = s.strands.front();
            Pointer pointer{touch, s};
            c.play(pointer, s.ScreenPoint(shape.Position()), s.ScreenPoint({1.2f, 0, 10}), step);
            s.Run(2 * kDisableDelay);
            EXPECT_EQ(s.bar->FillAmount(), c.fill);
            EXPECT_EQ(!shape.ActiveSelf(), c.shapeBurnt);
            EXPECT_EQ(watch.seen, c.beamEverShown);
            EXPECT_FALSE(s.BeamShown());
            EXPECT_FALSE(s.LaserSounds());
        }
    }
}
