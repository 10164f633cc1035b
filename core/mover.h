// The pooled object record and its five derived classes. Every object of
// the game lives in a fixed pool slot; its behaviour is carried by routine
// fields, swapped to move it into its next phase. The members of the shot,
// bullet and option classes are defined by the player and enemy libraries;
// core reaches them only through gameHooks.
#pragma once
#include <cstdint>
#include <list>
#include "platform/types.h"

class CMover;
class CMyShot;
class CMyShip;
class COption;

using MoverRoutine = void (*)(CMover* object);
using ShotRoutine = void (*)(CMyShot* shot);
using ShotHitRoutine = void (*)(CMyShot* shot, CMover* target);
// Draw order of the objects allocated in airEnemies or groundEnemies.
using EnemyList = std::list<CMover*>;

enum HitMode : int32_t {
    HIT_NORMAL = 0,
    HIT_NONE = 1,             // never collides
    HIT_ARMOURED = 2,         // absorbs shots
    HIT_ARMOURED_NO_LOCK = 3, // absorbs shots, cannot be locked
    HIT_NO_LOCK = 4,
};

enum WeaponKind : int32_t {
    WEAPON_MAIN = 0,       // main and option shots
    WEAPON_SUB = 1,
    WEAPON_LOCK_LASER = 3,
};

// The empty routine, stored wherever an object must do nothing.
void DoNothing(CMover* object);

class CMover {
public:
    CMover() = default;

    // The nine virtual operations, in slot order.
    virtual bool IsOutside(int32_t marginX, int32_t marginTop, int32_t marginBottom);
    virtual bool IsOutsideByBox();
    virtual void Move(int32_t marginX, int32_t marginTop, int32_t marginBottom,
                      bool withScroll, bool trackDirection);
    virtual void Update();
    virtual void Run();
    virtual void Vanish();
    virtual void ApplyFriction();
    virtual void Rotate();
    virtual void Scroll();

    void InitFull(double x, double y, double vx, double vy, double angle,
                  double angularSpeed, double scale, ImageHandle* images);
    void InitScaled(double x, double y, double vx, double vy, double scale, ImageHandle* images);
    void Init(double x, double y, double vx, double vy, ImageHandle* images);
    void Damage(int32_t amount, int32_t weaponKind, int32_t lockCount);
    void SetLife(int32_t n);
    bool IsActive() const { return active == 1; }
    void Turn(double delta);
    void ChangeFade(int32_t n);
    void ChangeBrightness(int32_t n);
    void AddAnimationPeriod(int32_t n);
    // One step of the animation clock: the next image (or block of direction
    // images) every animPeriod steps, backwards for a negative period.
    void StepAnimation();
    bool IsAnimationAt(int32_t n) const;
    bool AnimationWrapped() const;
    void VanishAfterAnimation();
    void KillRewarded(bool vanish);
    void Kill();

    MoverRoutine update = DoNothing;
    MoverRoutine draw = DoNothing;
    MoverRoutine drawAsPart = DoNothing;
    MoverRoutine onDestroyed = DoNothing;
    MoverRoutine extraUpdate = DoNothing; // kept by InitFull
    int32_t active = 0;
    int32_t serial = 0;
    int32_t age = 0;
    double x = 0, y = 0;
    double altitude = 0;
    double prevX = 0, prevY = 0, prevAngle = 0;
    int32_t boxLeft = 0, boxRight = 0, boxTop = 0, boxBottom = 0;
    double vx = 0, vy = 0;
    double speed = 0;
    double factorX = 0, factorY = 0;
    double angle = 0;
    double turnRate = 0;
    double angularSpeed = 0;
    int32_t timer = 0;
    double scale = 0;
    ImageHandle* images = nullptr;
    ImageHandle* shadowImages = nullptr;
    int32_t lockSightRule = 0;
    CMover* parent = nullptr;
    CMover* target = nullptr;
    CMover* children[16] = {};
    CMover* shadow = nullptr;
    int32_t maxLife = 0, life = 0;
    uint8_t hitFlash = 0;
    int32_t lastHitKind = 0;
    int32_t lastHitLocks = 0;
    uint8_t locked = 0;
    int32_t lockCount = 0;
    int32_t maxLocks = 0;
    int32_t scoreValue = 0;
    int32_t scoreValue2 = 0;
    int32_t itemDrops = 0;
    uint8_t onGround = 0;
    int32_t hitMode = 0;
    MoverRoutine pathRoutine = DoNothing;
    int32_t layer = 0;
    EnemyList* ownerList = nullptr;       // kept by InitFull
    int32_t fade = 0;
    int32_t brightness = 0;
    double animPeriod = 0;
    int32_t animTick = 0;
    int32_t animFrames = 0;
    int32_t imageCount = 0;
    int32_t imageIndex = 0;
    int32_t directionIndex = 0;
    const char* label = "";

private:
    // One tick of the animation clock (backwards for a period of 0 or
    // less); true when the picture steps.
    bool AnimationTick();
    int32_t ShownFrame() const;
};

class CEnemy : public CMover {
public:
    void Update() override; // same behaviour as CMover's
};

class CEnemyBullet : public CMover {
public:
    // Vanishes the bullet and leaves count homing fragments (one drifting
    // fragment for count 0) aimed by the source.
    void Cancel(CMover* source, int32_t count);
};

class CMyShot : public CMover {
public:
    void HitEnemy(CMover* target);
    // Lock lasers: the move of each kind, and the turn of the heading toward
    // a point by at most the turn rate.
    void LaserMove();
    void LaserMoveType2();
    void SteerToward(double x, double y);

    ShotRoutine shotUpdate = nullptr;
    ShotHitRoutine shotHit = nullptr;
    ShotRoutine shotDraw = nullptr;
    int32_t damage = 0;
    int32_t weaponKind = 0;
    int32_t volleyLocks = 0;
};

using OptionRoutine = void (*)(COption* option);

class COption : public CMover {
public:
    using CMover::Init;
    // Set-up for the current ship type at the ship's position.
    void Init(int32_t index);
    // Takes the next free option of the ship.
    void Activate();
    // Toward a point by at most step pixels.
    void SeekPoint(double x, double y, double step);

    OptionRoutine optionProcess = nullptr;
    int32_t index = 0;
};

// Follows the parent by the offset (factorX, factorY) until it is gone.
void FollowParentUntilDead(CMover* part);

// The hit box: its four sides, measured out from the object's position.
inline void SetBox(CMover* m, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    m->boxLeft = left;
    m->boxRight = right;
    m->boxTop = top;
    m->boxBottom = bottom;
}
// Every side of the hit box times k; a wreck's blasts spread over it.
inline void ScaleBox(CMover* m, int32_t k) {
    SetBox(m, m->boxLeft * k, m->boxRight * k, m->boxTop * k, m->boxBottom * k);
}
