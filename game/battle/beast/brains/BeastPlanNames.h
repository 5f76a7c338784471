#pragma once
// BeastPlanNames: the plan, trigger and parameter texts the brains use, one
// text each. They are the names of the beasts' animator controllers (a plan
// is normally the trigger that starts its animation), so the controllers in
// the content use this same table. A name shared by several brains is one
// entry here, so the controllers that share an animation share its name.
namespace DM {

struct BeastPlanNames {
    // Plans shared between brains.
    // Centre plan of the bird, test and turtle brains.
    static constexpr const char* Centre = "AttackCentre";
    // The starter brain's only plan; the test brain's side plan; the turtle's fallback.
    static constexpr const char* Basic = "AttackBasic";
    // The bird's side plan; the frog's horizontal plan.
    static constexpr const char* Sweep = "AttackSweep";

    // Bird.
    static constexpr const char* BirdLeg = "BirdLeg";
    static constexpr const char* BirdFallback = "BirdPeck";

    // Boar (rigged).
    static constexpr const char* BoarFixed = "BoarFixed";
    static constexpr const char* BoarCentre = "BoarCentre";
    static constexpr const char* BoarSide = "BoarSide";
    static constexpr const char* BoarFar = "BoarFar";

    // Test brain: its far plan, and the prefix its triggers put before the plan.
    static constexpr const char* TestFar = "TestFar";
    static constexpr const char* TestTriggerPrefix = "Test_";

    // Tiger.
    static constexpr const char* TigerCentre = "TigerCentre";
    static constexpr const char* TigerCentreWithoutPelvis = "TigerCentreNoPelvis";
    static constexpr const char* TigerSide = "TigerSide";
    static constexpr const char* TigerFar = "TigerFar";

    // Tutorial beast: full strength while its head core lives, weakened after.
    static constexpr const char* TutorialSide = "TutorialSide";
    static constexpr const char* TutorialFront = "TutorialFront";
    static constexpr const char* TutorialWeakSide = "TutorialWeakSide";
    static constexpr const char* TutorialWeakFront = "TutorialWeakFront";

    // Frog (rigged): one plan, which sets its attack trigger.
    static constexpr const char* RiggedFrogPlan = "RiggedFrogTurn";
    static constexpr const char* RiggedFrogAttackTrigger = "RiggedFrogAttack";

    // Turtle.
    static constexpr const char* TurtleShell = "TurtleShell";
    static constexpr const char* TurtleDiagonalA = "TurtleDiagonalA";
    static constexpr const char* TurtleDiagonalB = "TurtleDiagonalB";

    // Frog: plans are keys that its setup maps to triggers.
    static constexpr const char* FrogPhaseChange = "FrogPhaseChange";
    static constexpr const char* FrogNoField = "FrogNoField";
    static constexpr const char* FrogVertical = "FrogVertical";
    // Set every setup, before the plan's own trigger.
    static constexpr const char* FrogSetupTriggerA = "FrogReset";
    static constexpr const char* FrogSetupTriggerB = "FrogIntent";
    static constexpr const char* FrogPhaseChangeTrigger = "FrogPhaseChangeAttack";
    static constexpr const char* FrogHorizontalTrigger = "FrogHorizontalAttack";
    static constexpr const char* FrogHorizontalTrigger2 = "FrogHorizontalAttack2";
    static constexpr const char* FrogVerticalTrigger = "FrogVerticalAttack";
    static constexpr const char* FrogNoFieldTrigger = "FrogNoFieldAttack";
    static constexpr const char* FrogReactionTriggerA = "FrogReactionA";
    static constexpr const char* FrogReactionTriggerB = "FrogReactionB";

    // Shark (rigged): plans and their triggers, and the rewards of its scales.
    static constexpr const char* SharkBody1 = "SharkBody1";
    static constexpr const char* SharkBody2 = "SharkBody2";
    static constexpr const char* SharkTail = "SharkTail";
    static constexpr const char* SharkIdle = "SharkIdle";
    static constexpr const char* SharkBody1Trigger = "SharkBody1Attack";
    static constexpr const char* SharkBody2Trigger = "SharkBody2Attack";
    static constexpr const char* SharkTailTrigger = "SharkTailAttack";
    static constexpr const char* SharkIdleTrigger = "SharkIdleAttack";
    static constexpr const char* SharkRewardTrigger = "SharkReward";
    static constexpr const char* SharkTailRewardTrigger = "SharkTailReward";

    // The two side bools a brain writes its side flag to. The first is the one
    // the beast's rampage resets (Beast::kSideParameter, checked to match).
    static constexpr const char* FirstSideParameter = "FlipSide";
    static constexpr const char* SecondSideParameter = "FlipSideAlt";
};

} // namespace DM
