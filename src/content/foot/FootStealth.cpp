#include "content/foot/FootStealth.h"

#include <string>
#include <vector>

#include "content/foot/FirstPersonPlayer.h"
#include "content/foot/StealthPieces.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/ui/button.h"
#include "world/foot/ChangeDot.h"
#include "world/stealth/EndView.h"
#include "world/stealth/GoalMarker.h"
#include "world/stealth/HuntersHold.h"
#include "world/stealth/PatrolCatch.h"

namespace content {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// The cameras look down at the floor a few metres out and sweep this far each side of where
// their place faces.
constexpr float kCameraPitch = 40;
constexpr float kSweepHalf = 25;
// A room's cameras see across it and no further: their views stay inside its walls.
constexpr float kRoomViewLength = 4.5f;
constexpr float kNurseryViewLength = 3.6f;  // the nursery is the narrower room
constexpr float kYardViewLength = 7;
// Within this the ghost runs at the player: the middle of the yard and the path stay clear
// of its round.
constexpr float kGhostLookRadius = 8;
constexpr float kMarkerOffWithin = 2.5f;
constexpr int kLeverScore = 50;
constexpr int kBabyScore = 100;

GameObject& PlaceOf(GameObject& root, const std::string& name) {
    return *root.FindChild("StealthPieces/" + name);
}

// The marked places "<prefix>1", "<prefix>2"... in order.
std::vector<Vector3> Numbered(GameObject& root, const std::string& prefix) {
    std::vector<Vector3> points;
    for (int i = 1;
         GameObject* place = root.FindChild("StealthPieces/" + prefix + std::to_string(i)); ++i)
        points.push_back(place->LocalPosition());
    return points;
}

void PlaceSweepingCamera(GameObject& root, const std::string& place, float viewLength) {
    GameObject& at = PlaceOf(root, place);
    const float heading = at.LocalEulerAngles().y;
    PlaceSurveillanceCamera(root, at.LocalPosition(), {kCameraPitch, heading - kSweepHalf},
                            {kCameraPitch, heading + kSweepHalf}, viewLength);
}

// An end view hides what the player sees over their own view: the HUD on the rig and the
// level's markers.
void HideOverEndView(GameObject& view, GameObject& root, GameObject& player) {
    auto& end = view.AddComponent<game::EndView>();
    if (GameObject* hud = player.FindChild(kFootHudName)) end.Hidden.emplace_back(*hud);
    if (GameObject* canvas = root.FindChild("WorldPointCanvas")) end.Hidden.emplace_back(*canvas);
}

void PlaceGoalMarker(GameObject& root, GameObject& player) {
    GameObject& target = PlaceOf(root, "DirectionMarkerTarget");
    auto& goals = target.AddComponent<game::GoalMarker>();
    Ref<GameObject> lamp(root.FindChild("CoffageLight"));
    Ref<engine::Animator> baby(root.FindChild("Baby")->GetComponent<engine::Animator>());
    goals.Goals = {
        {Ref<GameObject>(root.FindChild("Lever")), [lamp] { return lamp && lamp->ActiveSelf(); },
         kLeverScore, "Lights on! +50 score. Now find the baby"},
        {Ref<GameObject>(root.FindChild("Baby")),
         [baby] { return baby && baby->CurrentState() == "Drink"; }, kBabyScore,
         "The baby drinks! +100 score"},
    };
    goals.Marker = Ref<game::EnemyDirection>(
        PlaceDirectionMarker(root, target, Ref<GameObject>(player),
                             Ref<GameObject>(player.Child(0)), kMarkerOffWithin, 2.2f));
}

// The creature stands still, its script and agent off, while the objective is open.
void HoldWhileObjectiveOpen(GameObject& root, engine::Component& script) {
    auto& hold = root.AddComponent<game::HuntersHold>();
    hold.Held.emplace_back(script);
    if (auto* agent = script.Owner().GetComponent<engine::NavMeshAgent>())
        hold.Held.emplace_back(*agent);
}

}  // namespace

void PlaceHouseStealth(GameObject& root, GameObject& player) {
    PlaceSweepingCamera(root, "SweepCamera1Place", kRoomViewLength);
    PlaceSweepingCamera(root, "SweepCamera2Place", kNurseryViewLength);
    PlaceGoalMarker(root, player);

    game::EnemeyMovement& ghost = PlacePatrollingCreature(
        root, Ref<GameObject>(player), PlaceOf(root, "PatrolEnemyPlace").LocalPosition(),
        Numbered(root, "PatrolPoint"));
    ghost.LookRadius = kGhostLookRadius;
    GameObject& endCamera = *ghost.Owner().FindChild("DeadCamera");
    HideOverEndView(endCamera, root, player);
    auto& catcher = ghost.Owner().AddComponent<game::PatrolCatch>();
    catcher.Ghost = Ref<game::EnemeyMovement>(ghost);
    catcher.EndCamera = Ref<GameObject>(endCamera);
    HoldWhileObjectiveOpen(root, ghost);
}

void PlaceHuntStealth(GameObject& root, GameObject& player) {
    GameObject& start = PlaceOf(root, "ChaseEnemyPlace");
    game::EnemyScript& clown =
        PlaceChasingCreature(root, Ref<GameObject>(player), start.LocalPosition(),
                             Numbered(root, "WayPlace"), start.LocalEulerAngles().y);
    HideOverEndView(*clown.DeadCamera, root, player);
    // The view the clown's touch switches to.
    HideOverEndView(*player.Child(1), root, player);
    PlaceSweepingCamera(root, "Camera1Place", kYardViewLength);
    PlaceSweepingCamera(root, "Camera2Place", kYardViewLength);

    HoldWhileObjectiveOpen(root, clown);
    game::StealthTrap& trap = PlaceTrap(root, PlaceOf(root, "TrapPlace").LocalPosition(), clown);
    PlaceTrapLever(root, PlaceOf(root, "TrapLeverPlace").LocalPosition(), trap);
    Ref<game::StealthTrap> spring(trap);
    Ref<game::ChangeDot> dot(player.GetComponent<game::ChangeDot>());
    GameObject* use = player.FindChild(std::string(kFootHudName) + "/InteractableButon");
    use->GetComponent<engine::Button>()->onClick.BindCallable([spring, dot] {
        if (game::StealthTrap* t = spring.Get())
            if (game::ChangeDot* aim = dot.Get()) t->SpringIfAimed(aim->InteractableObject.Get());
    });
}

}  // namespace content
