/*
 * Runs a beam of several strands from the press to the end of its fade. EnableLaser lights it and
 * starts the width pulses, UpdateLaser aims it and applies the hit rules, and DisableLaserCaller
 * holds the aim, fades the strands and switches them off after a delay. The timed steps are
 * coroutines whose loops watch isStarting or isOver, so those flags must be set before the
 * sequences start. OnStart has to come first, as it records the widths that the pulses settle back
 * to.
 */
#include "world/laser/LaserScript.h"

#include <algorithm>
#include <string>

#include "level/UIManager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "state/GameManager.h"

namespace game {

using namespace engine;

namespace {

constexpr float kPlanetHitDamage = 0.1f;
// At most one planet hit counts in this time, so a beam held on the planet fills an empty bar with
// its tenth hit, 13.5 seconds after the first at the soonest.
constexpr float kPlanetHitLatchSeconds = 1.5f;

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

const CallTable* LaserScript::Calls() const {
    static const CallTable table =
        CallTable::Of<LaserScript>({{"RemoveCheck", &LaserScript::RemoveCheck}});
    return &table;
}

void LaserScript::OnStart() {
    restingWidths.clear();
    for (const Ref<LineRenderer>& strand : lineRenderers) {
        LineRenderer* line = strand.Get();
        // Read before the width is zeroed below. A missing strand still gets an entry, which keeps
        // the indices of restingWidths in line with lineRenderers.
        restingWidths.push_back(line ? line->widthMultiplier : 0);
        if (!line) continue;
        line->widthMultiplier = 0;
        line->SetEnabled(false);
    }
    Show(endVFX, false);
    Show(psVFX, false);
    CollectSystems(endVFX.Get(), impactSystems);
    CollectSystems(psVFX.Get(), muzzleSystems);
    // Looked up only when trail is already set; switching it on later leaves trailSystem empty,
    // and EmitTrail then does nothing.
    if (GameObject* trailObject = trailVFX.Get(); trailObject && trail)
        trailSystem = Ref<ParticleSystem>(trailObject->GetComponent<ParticleSystem>());
    // A camera on the end point makes the beam follow the pointer; without one the beam ends at
    // that object's position.
    if (GameObject* end = endPoint.Get()) cam = Ref<Camera>(end->GetComponent<Camera>());
}

void LaserScript::CollectSystems(GameObject* effect, std::vector<Ref<ParticleSystem>>& systems) {
    systems.clear();
    if (!effect) return;
    // Added before the test for children, so an effect made of a single object still has its own
    // system collected.
    if (auto* own = effect->GetComponent<ParticleSystem>()) systems.emplace_back(own);
    if (effect->ChildCount() == 0) {
        Log::Info(effect->Name() + " contains no children.");
        return;
    }
    for (GameObject* child : effect->Children())
        if (auto* system = child->GetComponent<ParticleSystem>()) systems.emplace_back(system);
}

void LaserScript::EnableLaser() {
    for (const Ref<LineRenderer>& strand : lineRenderers)
        if (LineRenderer* line = strand.Get()) line->SetEnabled(true);
    Show(endVFX, true);
    Show(psVFX, true);
    for (const auto* systems : {&impactSystems, &muzzleSystems})
        for (const Ref<ParticleSystem>& system : *systems)
            if (ParticleSystem* ps = system.Get(); ps && !ps->IsEmitting()) ps->Play();

    // Raised before the pulses start, as their loops run only while it holds. The lingering update
    // of the last release is not stopped by id here; it ends when it sees isOver down.
    isStarting = true;
    isOver = false;
    // A new press starts on whatever lies under it now, bare planet included.
    burntShape = {};
    // A new press drops the pending switch-off and the previous press's steps.
    StopSequence(switchOff);
    switchOff = {};
    StopAll(pulses);
    StopAll(fades);
    if (Owner().ActiveInHierarchy()) {
        // The second bound leaves out strands added after OnStart, which have no recorded resting
        // width.
        for (size_t i = 0; i < lineRenderers.size() && i < restingWidths.size(); ++i)
            pulses.push_back(StartSequence(Pulse(lineRenderers[i], restingWidths[i])));
    }
    FaceImpact();
}

Sequence LaserScript::Pulse(Ref<LineRenderer> line, float restingWidth) {
    const float peak = restingWidth + growWidth;
    // Without a growth step the pulse could never reach its peak: the strand rests at once.
    if (growSpeed <= 0) {
        if (LineRenderer* l = line.Get()) l->widthMultiplier = restingWidth;
        co_return;
    }
    // Growth begins at the strand's present width, so a press during a fade carries on from there.
    // From 0, with a resting width of 1, growWidth 0.5 and growSpeed 0.5, the steps are 0.5, 1 and
    // 1.5.
    while (isStarting) {
        LineRenderer* l = line.Get();
        if (!l || l->widthMultiplier >= peak) break;
        l->widthMultiplier = std::min(l->widthMultiplier + growSpeed, peak);
        co_await pulseStep;
    }
    while (isStarting) {
        LineRenderer* l = line.Get();
        if (!l || l->widthMultiplier <= restingWidth) break;
        float w = l->widthMultiplier;
        // Shrinks by half a growth step while a whole one would still stay at or above rest, then
        // lands on rest exactly. With the same numbers 1.5 becomes 1.25, and since 1.25 - 0.5 is
        // below 1 the next step sets 1.
        l->widthMultiplier = w - growSpeed >= restingWidth ? w - growSpeed / 2 : restingWidth;
        co_await pulseStep;
    }
}

void LaserScript::UpdateLaser() {
    if (GameObject* fire = firePoint.Get()) {
        Vector3 start = fire->Position();
        for (const Ref<LineRenderer>& strand : lineRenderers)
            if (LineRenderer* line = strand.Get()) line->SetPosition(0, start);
        if (GameObject* muzzle = psVFX.Get()) muzzle->SetPosition(start);
    } else {
        Log::Info("There is no fire point in the inspector.");
    }

    // Without a camera there is no ray, so this branch places the beam but never burns a shape or
    // damages the planet.
    Camera* aim = cam.Get();
    if (!aim) {
        if (GameObject* end = endPoint.Get()) {
            Vector3 point = end->Position();
            SetStrandEnds(point);
            if (GameObject* impact = endVFX.Get()) impact->SetPosition(point);
            EmitTrail(point);
        }
        FaceImpact();
        return;
    }

    aimRay = aim->ScreenPointToRay(AimPoint());
    // Done before the raycast, so a beam that has just left the burnt shape can count against the
    // planet in this same call.
    if (burntShape && !AimsAtBurntSpot()) burntShape = {};
    RaycastHit hit;
    if (Physics::Raycast(aimRay, hit, maximumLenght)) {
        SetStrandEnds(hit.point);
        if (GameObject* impact = endVFX.Get()) {
            impact->SetPosition(hit.point);
            impact->SetRotation(Quaternion::LookRotation(-hit.normal));
        }
        EmitTrail(hit.point);
        if (GameObject* object = hit.object.Get()) ApplyRules(*object);
    } else {
        // On a miss the beam is drawn at full length, and the end effect faces back to the muzzle
        // as there is no surface normal to use.
        Vector3 end = aimRay.GetPoint(maximumLenght);
        SetStrandEnds(end);
        if (GameObject* impact = endVFX.Get()) {
            impact->SetPosition(end);
            if (GameObject* muzzle = psVFX.Get()) impact->LookAt(muzzle->Position());
        }
        if (trail) StopTrail();
    }
    FaceImpact();
}

void LaserScript::SetStrandEnds(Vector3 end) {
    for (const Ref<LineRenderer>& strand : lineRenderers)
        if (LineRenderer* line = strand.Get()) line->SetPosition(1, end);
}

Vector2 LaserScript::PointerPoint() {
    return Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition();
}

Vector2 LaserScript::AimPoint() {
    return isOver ? releasePoint : PointerPoint();
}

// The burnt shape is inactive, so it is the aim ray that is tested here, against a sphere around
// the place the shape occupied. A shape that no longer exists gives false.
bool LaserScript::AimsAtBurntSpot() const {
    GameObject* shape = burntShape.Get();
    if (!shape) return false;
    Vector3 centre = shape->Position();
    // Used when the shape has no mesh renderer: half the length of its scale, so a scale of (1, 2,
    // 2) gives 1.5.
    float reach = 0.5f * shape->LossyScale().Magnitude();
    if (const auto* drawing = shape->GetComponent<MeshRenderer>()) {
        Bounds bounds = drawing->WorldBounds();
        centre = bounds.center;
        reach = bounds.extents.Magnitude();
    }
    Vector3 toCentre = centre - aimRay.origin;
    // Distance along the ray to the point nearest the centre, held at zero so that a shape behind
    // the origin is measured from the origin. From (0, 0, 0) along (0, 0, 1), a centre at (3, 4,
    // 10) gives 10 and a squared distance of 25, just within a reach of 5.
    float along = std::max(Dot(toCentre, aimRay.direction), 0.0f);
    return (toCentre - aimRay.direction * along).SqrMagnitude() <= reach * reach;
}

void LaserScript::ApplyRules(GameObject& hit) {
    if (hit.CompareTag("shape")) {
        hit.SetActive(false);
        burntShape = Ref<GameObject>(hit);
    } else if (hit.CompareTag("earth") && !Check && !burntShape && !isOver) {
        // The planet behind a shape the beam has just burnt away is where the player aimed
        // well: only a beam pressed or moved onto bare planet damages it. A beam fading after
        // the release is nobody's aim, even when the planet turns bare ground under it.
        CountPlanetHit();
    }
}

void LaserScript::CountPlanetHit() {
    // Latched first, so that further updates on the planet are ignored until RemoveCheck runs,
    // whether or not there is a bar to fill.
    Check = true;
    UIManager* ui = UIManager::Instance.Get();
    GameObject* bar = ui ? ui->healthBar.Get() : nullptr;
    if (Image* damage = bar ? bar->GetComponent<Image>() : nullptr) {
        // The fill stays a 32-bit float clamped to 0..1, so ten tenths from empty read exactly
        // full. Only the hit that fills the bar fails the level; later ones do not reopen it.
        float before = damage->FillAmount();
        damage->SetFillAmount(std::min(before + kPlanetHitDamage, 1.0f));
        if (damage->FillAmount() == 1.0f && before < 1.0f) ui->FailLevel(loss::kPlanetHits);
    }
    if (GameManager* manager = GameManager::Instance.Get(); manager && manager->Vibration)
        Device::Vibrate();
    Invoke("RemoveCheck", kPlanetHitLatchSeconds);
}

void LaserScript::RemoveCheck() {
    Check = false;
}

void LaserScript::EmitTrail(Vector3 point) {
    ParticleSystem* marks = trailSystem.Get();
    if (!trailVFX || !trail || emittingTrail || !marks) return;
    // Holds back further marks until TrailCooldown lowers it, so a steady beam leaves one mark per
    // trailInterval rather than one per update.
    emittingTrail = true;
    EmitParams mark;
    mark.position = point;
    GameObject* impact = endVFX.Get();
    mark.rotation3D = impact ? -impact->EulerAngles() : Vector3{};
    marks->Emit(mark, 1);
    StartSequence(TrailCooldown());
}

Sequence LaserScript::TrailCooldown() {
    co_await Seconds(trailInterval);
    emittingTrail = false;
}

void LaserScript::StopTrail() {
    // Lowered without waiting for the cooldown, so the next surface the beam meets can be marked
    // at once.
    emittingTrail = false;
    if (ParticleSystem* marks = trailSystem.Get()) marks->Stop();
}

void LaserScript::FaceImpact() {
    GameObject* muzzle = psVFX.Get();
    GameObject* impact = endVFX.Get();
    if (muzzle && impact) muzzle->LookAt(impact->Position());
}

void LaserScript::DisableLaserCaller(float timer) {
    // The pointer lets go here: the lingering beam stays on this point, wherever the pointer
    // goes next.
    releasePoint = PointerPoint();
    // The first flag ends the pulses at their next check; the second must be up before FadeOut and
    // LingeringUpdate start, or their loops would end at once.
    isStarting = false;
    isOver = true;
    // A repeated release would otherwise leave two fades shrinking the same strand, and a quick
    // press and release could pass before the old lingering loop had seen isOver down.
    StopAll(fades);
    StopSequence(lingering);
    StopSequence(switchOff);
    for (const Ref<LineRenderer>& strand : lineRenderers)
        fades.push_back(StartSequence(FadeOut(strand)));
    lingering = StartSequence(LingeringUpdate());
    for (const auto* systems : {&impactSystems, &muzzleSystems})
        for (const Ref<ParticleSystem>& system : *systems)
            if (ParticleSystem* ps = system.Get(); ps && ps->IsEmitting()) ps->Stop();
    switchOff = StartSequence(SwitchOffAfter(timer));
}

Sequence LaserScript::FadeOut(Ref<LineRenderer> line) {
    while (isOver) {
        LineRenderer* l = line.Get();
        if (!l || l->widthMultiplier <= 0) break;
        // Never below zero: a negative width would draw the strip inside out.
        l->widthMultiplier = std::max(l->widthMultiplier - shrinkSpeed, 0.0f);
        co_await pulseStep;
    }
}

Sequence LaserScript::LingeringUpdate() {
    while (isOver) {
        // The beam keeps following a moving fire point while it fades. A shape under it can still
        // burn, but ApplyRules counts no planet hit while isOver is set.
        UpdateLaser();
        FaceImpact();
        co_await lingerStep;
    }
}

Sequence LaserScript::SwitchOffAfter(float timer) {
    co_await Seconds(timer);
    if (isStarting) co_return;
    // Ends the lingering update and any fade that has not reached zero, at the same moment as the
    // strands go dark.
    isOver = false;
    for (const Ref<LineRenderer>& strand : lineRenderers)
        if (LineRenderer* line = strand.Get()) line->SetEnabled(false);
}

// The list also holds ids of sequences that have run to their end; they stay until it is cleared
// here.
void LaserScript::StopAll(std::vector<SequenceId>& sequences) {
    for (SequenceId id : sequences) StopSequence(id);
    sequences.clear();
}

}  // namespace game
