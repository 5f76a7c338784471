/*
 * Prints a running account of a fight and keeps the summary for the end of the run. Poll is the
 * way in: it finds the current fight, avatar and beast, and subscribes the On... handlers to their
 * events. Ability lines are worked out by difference: OnAbilityStart stores tiles, condition bars,
 * paths and avatar values, and OnAbilityEnd compares them with fresh readings. The names of the
 * last ability and last strike are kept so that OnFightEnd can say what decided the fight.
 * OnFightEnd also fills the summary that PrintSummary prints later.
 */
#include "app/FightReport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "app/FightPlayer.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/BattleCompanion.h"
#include "game/battle/avatar/BowViewController.h"
#include "game/battle/avatar/DaggerViewController.h"
#include "game/battle/avatar/HammerViewController.h"
#include "game/battle/avatar/SpellbookViewController.h"
#include "game/battle/avatar/SwordViewController.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/MovePath.h"
#include "game/core/AsyncCallback.h"
#include "game/core/Resource.h"
#include "game/data/BeastConditionType.h"
#include "game/data/BeastIdentity.h"
#include "game/data/Mote.h"
#include "game/state/BeastStats.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace Runner {

using Engine::Ref;

namespace {

// The enum's numeric value indexes the table, so the names must stay in the enum's order. Values 0
// to 13 have a name; the size check turns a larger one into "unknown" instead of reading past the
// array.
const char* MoteName(DM::Mote mote) {
    static const char* const names[] = {"none",  "Ember",   "Frost", "Storm", "Venom", "Stone", "Bloom",
                                        "Shadow", "Radiant", "Tide",  "Gale",  "Iron",  "Arcane", "Void"};
    const auto i = static_cast<size_t>(mote);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "unknown";
}

// Tells the weapon by the controller's runtime type, and the first cast that succeeds wins. If one
// of these classes were ever derived from another, the derived one would have to be tested first.
// A controller of another kind is called "weapon".
const char* WeaponName(const DM::WeaponViewController& controller) {
    if (dynamic_cast<const DM::BowViewController*>(&controller)) return "bow";
    if (dynamic_cast<const DM::DaggerViewController*>(&controller)) return "dagger";
    if (dynamic_cast<const DM::HammerViewController*>(&controller)) return "hammer";
    if (dynamic_cast<const DM::SpellbookViewController*>(&controller)) return "spellbook";
    if (dynamic_cast<const DM::SwordViewController*>(&controller)) return "sword";
    return "weapon";
}

// Prefers the name shown to the player and falls back to the object's own name when that is null
// or empty. A null ability still gives words that fit into a sentence.
std::string AbilityName(const Ref<DM::PlayerAbility>& ability) {
    if (!ability) return "an ability";
    const Engine::String shown = ability->displayName();
    return Engine::String::IsNullOrEmpty(shown) ? ability->name().str() : shown.str();
}

// Gives "7/10" for a resource with a maximum, "7" for one without, and "-" when there is no
// resource.
std::string Amounts(const std::shared_ptr<DM::Resource>& r) {
    if (!r) return "-";
    return std::to_string(r->amount()) + (r->hasMax() ? "/" + std::to_string(r->max()) : std::string());
}

// A missing resource reads as 0, so callers can subtract and compare amounts without a null check
// of their own.
int32_t Amount(const std::shared_ptr<DM::Resource>& r) { return r ? r->amount() : 0; }

std::string Degrees(Engine::Vector2 direction) {
    float a = Kelmo::ZeRere2D::GetAngle(direction);
    // fmod keeps the sign of its input, so a negative angle stays negative and needs one more
    // turn: -30 becomes 330 and prints as "330.00 deg", while 370 becomes 10.
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << a << " deg";
    return text.str();
}

// "a, b and 3 more"
std::string Listed(const std::vector<std::string>& names, size_t most = 8) {
    std::string text;
    // The separator goes in front of each name but the first. With the default limit, ten names
    // give the first eight followed by " and 2 more".
    for (size_t k = 0; k < names.size() && k < most; ++k) text += (k == 0 ? "" : ", ") + names[k];
    if (names.size() > most) text += " and " + std::to_string(names.size() - most) + " more";
    return text;
}

} // namespace

const char* ConditionName(DM::BeastConditionType type) {
    // A value outside the named cases leaves the switch and reaches the "unknown" below, so the
    // result is never null.
    switch (type) {
        case DM::BeastConditionType::Anger: return "anger";
        case DM::BeastConditionType::Scar: return "scar";
        case DM::BeastConditionType::Slow: return "slow";
        case DM::BeastConditionType::Stun: return "stun";
        case DM::BeastConditionType::Weak: return "weak";
        case DM::BeastConditionType::None: return "none";
    }
    return "unknown";
}


std::string RunSummary::Describe() const {
    std::ostringstream text;
    // The opponents come first and are left out while no beast is known. They can therefore also
    // stand before the message that no fight was finished.
    if (!beast.empty()) text << beast << " against the " << (weapon.empty() ? std::string("avatar") : weapon) << ": ";
    // Without an end condition the rounds, reason and motes have no meaning yet, so the text stops
    // here.
    if (!end) return text.str() + "no fight was played to its end";
    text << EndConditionName(*end) << " after " << rounds << " rounds";
    if (!why.empty()) text << " (" << why << ")";
    text << "; renown: " << (renown ? *renown : std::string("none"));
    text << "; motes:";
    if (motes.empty()) text << " none";
    for (size_t k = 0; k < motes.size(); ++k) text << (k == 0 ? " " : ", ") << motes[k].first << ' ' << motes[k].second;
    return text.str();
}

void FightReport::Print(const std::string& text) const {
    // The context is null until the first Poll, and text printed before that is dropped.
    if (context_) context_->Print(text);
}

void FightReport::Poll(ScriptContext& context) {
    // Refreshed on every call, because the event handlers run between polls and print through this
    // pointer. The report does not own the context, so it must still exist whenever a handler can
    // run.
    context_ = &context;
    Ref<DM::FightManager> fight = DM::FightManager::I();
    auto key = Engine::SharedFrom(this);
    // A missing fight does not clear the stored one, so the report keeps working on the last fight
    // it saw. The comparison keeps a repeated Poll from adding the handlers again, which would
    // print each line twice.
    if (fight && fight != fight_) {
        fight_ = fight;
        // Forgetting the old avatar and beast makes the blocks below subscribe to the new fight's
        // own ones. The last shot and strike are cleared too, or a new fight's end could be
        // credited to an attack from the previous fight.
        avatarSubscribed_ = {};
        beastSubscribed_ = {};
        lastShot_.clear();
        lastStrike_.clear();
        fight->onRoundEnd->Add(DM::AsyncCallback<>::SyncHandler(key, &FightReport::OnRoundEnd));
        fight->onFightEnd->Add(DM::AsyncCallback<DM::EndCondition>::SyncHandler(key, &FightReport::OnFightEnd));
    }
    if (!fight_) return;
    if (Ref<DM::Avatar> avatar = fight_->avatar(); avatar && avatar->weapon() && summary_.weapon.empty())
        summary_.weapon = WeaponName(*avatar->weapon());
    // Avatar and beast are looked up again on each poll, since they may appear later than the
    // fight or be replaced during it. The remembered reference limits the subscription to once for
    // each new object.
    if (Ref<DM::Avatar> avatar = fight_->avatar(); avatar && avatar != avatarSubscribed_) {
        avatarSubscribed_ = avatar;
        avatar->onAbilityStart->Add(DM::Avatar::AbilityEvent::SyncHandler(key, &FightReport::OnAbilityStart));
        avatar->onAbilityEnd->Add(DM::Avatar::AbilityEvent::SyncHandler(key, &FightReport::OnAbilityEnd));
        if (Ref<DM::Entity> entity = avatar->entity())
            entity->onDamaged->Add(DM::Entity::DamageEvent::SyncHandler(key, &FightReport::OnAvatarDamaged));
    }
    if (const Ref<DM::Battle::Beast>& beast = fight_->beast(); beast && beast != beastSubscribed_) {
        beastSubscribed_ = beast;
        // The identity's display name is used if there is one, otherwise the game object's name.
        // The level is appended afterwards when the stats have it, as in "Hexback level 5".
        summary_.beast = beast->identity && !Engine::String::IsNullOrEmpty(beast->identity->displayName)
                             ? beast->identity->displayName.str()
                             : beast->gameObject()->name().str();
        if (beast->stats() && beast->stats()->level())
            summary_.beast += " level " + std::to_string(beast->stats()->level()->amount());
        beast->onGainCondition->Add(
            DM::AsyncCallback<Ref<DM::BeastCondition>>::SyncHandler(key, &FightReport::OnGainCondition));
        beast->onCoreDie->Add(DM::AsyncCallback<Ref<DM::BeastCore>>::SyncHandler(key, &FightReport::OnCoreDie));
        beast->onPreResolve->Add(DM::AsyncCallback<>::SyncHandler(key, &FightReport::OnPreResolve));
        beast->onPostResolve->Add(DM::AsyncCallback<>::SyncHandler(key, &FightReport::OnPostResolve));
    }
}

// Reads the state of the beast's tiles at this moment. It is called at both ends of an ability,
// and the two results are matched by entity. Without a fight or a beast the list is empty.
std::vector<FightReport::TileState> FightReport::Snapshot() const {
    std::vector<TileState> tiles;
    if (!fight_ || !fight_->beast()) return tiles;
    for (const Ref<DM::TileData>& data : fight_->beast()->GetComponentsInChildren<DM::TileData>(true)) {
        Ref<DM::Entity> entity = data->entity();
        if (!entity) continue;
        TileState state;
        state.entity = entity;
        state.name = entity->gameObject()->name().str();
        state.alive = entity->isAlive();
        // A dead tile counts as 0 whatever its resource still holds. A tile that goes from 5
        // health to dead thus shows 5 as dealt.
        state.health = state.alive ? Amount(entity->health()) : 0;
        state.block = Amount(entity->block());
        tiles.push_back(std::move(state));
    }
    return tiles;
}

std::vector<int32_t> FightReport::Buildup() const {
    std::vector<int32_t> bars;
    if (!fight_ || !fight_->beast()) return bars;
    // The position in the result is the condition's numeric value, which OnAbilityEnd relies on
    // when it casts the index back to a condition. The loop runs from 0 up to and including Weak,
    // and a condition without a bar adds a 0 so that the positions stay aligned.
    for (int32_t t = 0; t <= static_cast<int32_t>(DM::BeastConditionType::Weak); ++t)
        bars.push_back(Amount(fight_->beast()->GetConditionBuildup(static_cast<DM::BeastConditionType>(t))));
    return bars;
}

// Stores the starting values that OnAbilityEnd subtracts from, so it has to run before the ability
// changes anything. Earlier values are overwritten or cleared, which keeps one ability's figures
// out of the next.
void FightReport::OnAbilityStart(Ref<DM::PlayerAbility>) {
    before_ = Snapshot();
    buildupBefore_ = Buildup();
    pathsBefore_.clear();
    avatarHealthBefore_ = 0;
    avatarBlockBefore_ = 0;
    if (Ref<DM::Avatar> avatar = fight_ ? fight_->avatar() : Ref<DM::Avatar>()) {
        // A null projectile still takes a place in the list, because OnAbilityEnd compares paths
        // by index.
        for (const Ref<DM::Projectile>& p : avatar->aimedProjectiles) pathsBefore_.push_back(p ? p->movePath : nullptr);
        // The aim as the controller took it (a volley's shots spread around it).
        if (avatar->weapon()) aimAngle_ = avatar->weapon()->aimAngle;
        if (Ref<DM::Entity> entity = avatar->entity()) {
            avatarHealthBefore_ = Amount(entity->health());
            avatarBlockBefore_ = Amount(entity->block());
        }
    }
}

void FightReport::OnAbilityEnd(Ref<DM::PlayerAbility> ability) {
    if (!fight_) return;
    Ref<DM::Avatar> avatar = fight_->avatar();
    // Counts ability uses rather than projectiles: a volley adds one, and so does an ability
    // without an aim.
    ++summary_.shots;
    std::ostringstream line;
    line << "shot: " << AbilityName(ability);
    // The paths flown by this use (a projectile whose path was not replaced did not fly).
    std::vector<std::shared_ptr<DM::MovePath>> flown;
    if (avatar && ability && ability->movementType != DM::AbilityMovementType::None)
        for (int32_t k = 0; k < avatar->aimedProjectiles.Count(); ++k) {
            const Ref<DM::Projectile>& p = avatar->aimedProjectiles[k];
            if (!p || !p->movePath) continue;
            const auto at = static_cast<size_t>(k);
            // Compares the pointers, not the contents of the paths. A projectile beyond the end of
            // the stored list was added during the ability, so having a path is enough for it to
            // count as flown.
            if (at < pathsBefore_.size() && pathsBefore_[at] == p->movePath) continue;
            flown.push_back(p->movePath);
        }
    if (flown.empty()) {
        line << ", no aim";
    } else {
        // The stored angle goes through a vector and back so that Degrees can bring it into the
        // range from 0 up to 360.
        line << ", aim " << Degrees(Kelmo::ZeRere2D::GetVector(aimAngle_, 1.0f));
        if (flown.size() > 1) line << ", " << flown.size() << " shots";
        int32_t bounces = 0;
        int32_t pierces = 0;
        std::vector<std::string> hit;
        for (const auto& path : flown)
            for (const auto& impact : path->impacts()) {
                if (impact->isBounce) ++bounces;
                if (impact->isPierce) ++pierces;
                std::string what = impact->isPierce ? "through " : "off ";
                // An impact is described by its first hit entity alone, with the arena wall as the
                // next choice. Bounces and pierces are counted separately above, so one impact
                // adds one entry here whatever its flags are.
                if (impact->hitEntities.Count() > 0 && impact->hitEntities[0])
                    what += impact->hitEntities[0]->gameObject()->name().str();
                else
                    what += impact->didHitArena ? "the arena wall" : "nothing";
                hit.push_back(what);
            }
        line << ": " << bounces << (bounces == 1 ? " bounce" : " bounces");
        if (pierces > 0) line << ", " << pierces << (pierces == 1 ? " pierce" : " pierces");
        if (!hit.empty()) line << " (" << Listed(hit) << ")";
    }
    const std::vector<TileState> after = Snapshot();
    int32_t dealt = 0;
    std::vector<std::string> damaged;
    std::vector<std::string> broken;
    for (const TileState& now : after) {
        // Tiles are matched by entity identity, since two tiles may share a name. A tile present
        // in just one of the snapshots has nothing to be compared with and adds neither damage nor
        // a break.
        auto was = std::find_if(before_.begin(), before_.end(),
                                [&](const TileState& s) { return s.entity.identity() == now.entity.identity(); });
        if (was == before_.end()) continue;
        const int32_t lost = was->health - now.health;
        // Only losses are added up. A tile going from 12 to 7 adds 5, while one that gained health
        // gives a negative difference and is passed over, so healing does not reduce the total.
        if (lost > 0) {
            dealt += lost;
            damaged.push_back(now.name + " " + std::to_string(lost));
        }
        if (was->alive && !now.alive) broken.push_back(now.name);
    }
    line << "; dealt " << dealt;
    if (!damaged.empty()) line << " (" << Listed(damaged) << ")";
    line << "; broke " << (broken.empty() ? std::string("nothing") : Listed(broken));
    const std::vector<int32_t> bars = Buildup();
    for (size_t t = 0; t < bars.size() && t < buildupBefore_.size(); ++t) {
        if (bars[t] == buildupBefore_[t]) continue;
        // The beast needs no check here: Buildup returns an empty list without one, and the loop
        // then has no rounds. The bar is fetched again because the text also shows its maximum.
        std::shared_ptr<DM::Resource> bar = fight_->beast()->GetConditionBuildup(static_cast<DM::BeastConditionType>(t));
        // A rise needs an explicit plus, whereas a fall brings its own minus: 3 to 5 prints "+2"
        // and 5 to 0 prints "-5".
        line << "; " << ConditionName(static_cast<DM::BeastConditionType>(t)) << ' ' << (bars[t] > buildupBefore_[t] ? "+" : "")
             << bars[t] - buildupBefore_[t] << " (" << Amounts(bar) << ")";
    }
    if (avatar && avatar->entity()) {
        const int32_t health = Amount(avatar->entity()->health());
        const int32_t block = Amount(avatar->entity()->block());
        if (health != avatarHealthBefore_) line << "; avatar health " << avatarHealthBefore_ << " -> " << health;
        if (block != avatarBlockBefore_) line << "; avatar block " << avatarBlockBefore_ << " -> " << block;
    }
    // Kept for OnFightEnd, which names it as what broke the last vital core.
    lastShot_ = AbilityName(ability);
    Print(line.str());
}

void FightReport::OnAvatarDamaged(std::shared_ptr<DM::DamageRecord> record) {
    // A record with an impact comes from a shot's contact and is not reported as a strike of the
    // beast.
    if (!record || record->impact || !fight_) return;
    // A hit without a shot's contact: a beast's strike (or a field's).
    std::string attack = "a strike";
    Ref<DM::Avatar> avatar = fight_->avatar();
    if (fight_->beast() && avatar)
        for (const Ref<DM::BeastAttack>& candidate : fight_->beast()->GetAllAttacks()) {
            if (!candidate) continue;
            for (const Ref<DM::Entity>& inside : candidate->overlappingEntities())
                if (inside.identity() == avatar->entity().identity()) attack = candidate->gameObject()->name().str();
        }
    std::ostringstream line;
    line << "beast: " << attack << " strikes the avatar for " << record->damage << " (blocked " << record->blocked
         << "), health " << record->healthAfter;
    if (avatar && avatar->entity() && avatar->entity()->health() && avatar->entity()->health()->hasMax())
        line << '/' << avatar->entity()->health()->max();
    lastStrike_ = attack + " (" + std::to_string(record->damageRecieved()) + " damage)";
    // Tells OnPostResolve that a hit has already been printed, so it does not report a miss as
    // well.
    ++strikesThisResolve_;
    Print(line.str());
}

// Starts the count afresh for each resolve; a strike left over from the previous one would
// otherwise suppress the miss line.
void FightReport::OnPreResolve() { strikesThisResolve_ = 0; }

void FightReport::OnPostResolve() {
    if (strikesThisResolve_ > 0 || !fight_ || !fight_->beast()) return;
    // The attacks it showed struck nobody (the avatar stood clear, or they were put out of action).
    std::vector<std::string> shown;
    for (const Ref<DM::BeastAttack>& attack : fight_->beast()->GetAllAttacks())
        if (attack && attack->isShown() && attack->attackType == DM::AttackType::Damage)
            shown.push_back(attack->gameObject()->name().str());
    Print(shown.empty() ? std::string("beast: resolves its turn without a strike")
                        : "beast: " + Listed(shown) + " misses the avatar");
}

void FightReport::OnGainCondition(Ref<DM::BeastCondition> condition) {
    if (condition) Print(std::string("beast: gains ") + ConditionName(condition->conditionType()));
}

void FightReport::OnCoreDie(Ref<DM::BeastCore> core) {
    if (!core || !fight_) return;
    std::string line = "beast: " + core->gameObject()->name().str() + " breaks";
    const Ref<DM::Battle::Beast>& beast = fight_->beast();
    // The refill is mentioned only while the beast still lives, because after its last core the
    // counter no longer matters.
    if (beast && beast->isAlive() && beast->stats() && beast->stats()->aggro())
        line += "; the rampage counter refills to " + std::to_string(beast->stats()->aggro()->amount());
    Print(line);
}

// Builds the status text shared by the round and fight end lines. Parts that cannot be read are
// left out, and without a fight the text is empty.
std::string FightReport::State() const {
    std::ostringstream text;
    if (!fight_) return "";
    if (Ref<DM::Avatar> avatar = fight_->avatar(); avatar && avatar->entity())
        text << "avatar health " << Amounts(avatar->entity()->health()) << " block " << Amount(avatar->entity()->block());
    const Ref<DM::Battle::Beast>& beast = fight_->beast();
    if (beast) {
        int32_t standing = 0;
        int32_t parts = 0;
        std::vector<std::string> cores;
        for (const Ref<DM::TileData>& data : beast->GetComponentsInChildren<DM::TileData>(true)) {
            Ref<DM::Entity> entity = data->entity();
            // Barriers never break: they are no part of the count.
            if (!entity || entity->isBeastBarrier()) continue;
            // Cores are listed by name with their health and kept out of the parts count. A beast
            // with two cores and five other tiles, three of them alive, reads "3/5 parts
            // standing".
            if (entity->isBeastCore()) {
                const int32_t health = entity->isAlive() ? Amount(entity->health()) : 0;
                std::string core = entity->gameObject()->name().str() + " " + std::to_string(health);
                if (entity->health() && entity->health()->hasMax()) core += "/" + std::to_string(entity->health()->max());
                if (Amount(entity->block()) > 0) core += " block " + std::to_string(Amount(entity->block()));
                cores.push_back(core);
                continue;
            }
            ++parts;
            if (entity->isAlive()) ++standing;
        }
        text << "; beast " << Listed(cores, 12) << "; " << standing << '/' << parts << " parts standing";
    }
    if (fight_->flee()) text << "; rampage in " << fight_->flee()->amount();
    return text.str();
}

void FightReport::OnRoundEnd() {
    // The turn count is printed one higher, so a count of 0 reads as round 1.
    if (fight_) Print("state: round " + std::to_string(fight_->fullTurnCount() + 1) + " ends: " + State());
}

void FightReport::OnFightEnd(DM::EndCondition end) {
    if (!fight_) return;
    Print("state: the fight ends: " + State());
    summary_.end = end;
    summary_.rounds = fight_->fullTurnCount();
    // Picks the reason by how the fight ended. The last shot or strike is added only if one was
    // recorded, so the sentence is complete without it.
    switch (end) {
        case DM::EndCondition::BeastDefeated:
            summary_.why = "the last vital core broke" + (lastShot_.empty() ? std::string() : " to " + lastShot_);
            break;
        case DM::EndCondition::PlayerDied:
            summary_.why = "the avatar fell" + (lastStrike_.empty() ? std::string() : " to " + lastStrike_);
            break;
        case DM::EndCondition::BeastFled: {
            summary_.why = "the rampage counter ran out";
            Ref<DM::Avatar> avatar = fight_->avatar();
            if (avatar && avatar->companions.Count() > 0) summary_.why += " with every companion's turn spent";
            break;
        }
        case DM::EndCondition::None: summary_.why.clear(); break;
    }
    // Emptied first so that motes from an earlier fight are not mixed in. Kinds with a count of 0
    // are skipped, which lets an empty list stand for "none".
    summary_.motes.clear();
    if (fight_->collectedMotes())
        for (const auto& [mote, count] : *fight_->collectedMotes())
            if (count > 0) summary_.motes.emplace_back(MoteName(mote), count);
    std::ostringstream line;
    line << "outcome: " << EndConditionName(end) << " after " << summary_.rounds << " rounds: " << summary_.why
         << "; motes collected:";
    if (summary_.motes.empty()) line << " none";
    for (size_t k = 0; k < summary_.motes.size(); ++k)
        line << (k == 0 ? " " : ", ") << summary_.motes[k].first << ' ' << summary_.motes[k].second;
    Print(line.str());
}

void PrintSummary(std::ostream& out, const Options& options, int exitCode, const std::string& transcript,
                  ScriptContext* context) {
    std::string label = "run";
    // A battle test takes precedence over a script for the label, and a script is shown by its
    // file name without the folders. With neither, the label stays "run".
    if (options.battleTest)
        label = *options.battleTest;
    else if (options.script)
        label = std::filesystem::path(*options.script).filename().string();
    // This is a copy, so the renown text filled in below does not reach the report. Without a
    // context the empty summary says that no fight was played to its end.
    RunSummary summary = context ? context->State<FightReport>().summary() : RunSummary();
    if (options.battleTest && !summary.renown) summary.renown = "none (a test fight carries no expedition)";
    out << "summary: " << label << ": " << summary.Describe() << '\n';
    if (exitCode == 0) return;
    out << "summary: the run failed (exit " << exitCode << "):\n";
    // The runner's own last lines say why (the game's routine log lines left out).
    std::istringstream lines(transcript);
    std::vector<std::string> told;
    for (std::string line; std::getline(lines, line);)
        if (line.find("] log: ") == std::string::npos) told.push_back(line);
    // Shows at most the last eight lines kept. With 11 lines it starts at index 3; with eight or
    // fewer it starts at 0, and the comparison prevents the unsigned subtraction from wrapping
    // around.
    const size_t from = told.size() > 8 ? told.size() - 8 : 0;
    for (size_t k = from; k < told.size(); ++k) out << told[k] << '\n';
}

void WatchFight(ScriptContext& context) {
    // Both are polled on the same frame. PrintSummary later takes its summary from the report
    // updated here.
    context.State<FightWatch>().Poll();
    context.State<FightReport>().Poll(context);
}

} // namespace Runner
