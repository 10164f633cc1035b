/*
 * Keeps the ship's locks. Each call of UpdateLocks either drops a stale target or lets TryLock
 * take one new lock, trying the air, ground, large and boss pools in that order. A lock adds the
 * target to lockList, raises its lockCount and spawns a marker. The marker follows the target and
 * draws its rings and its line or link to the ship. The marker also empties lockList once no
 * lasers fly and no locks remain.
 */
#include "player/lock_on.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/my_ship.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "platform/graphics.h"
#include "presentation/draw_centred.h"

ImageHandle hitPartImages[1] = {};

namespace {

// The lock area: the play field widened by 20 pixels on every side.
constexpr double AREA_LEFT = 150, AREA_RIGHT = 570, AREA_TOP = -20, AREA_BOTTOM = 500;
constexpr double HALF_PI_LINK = 1.570796327;

bool Unlockable(int32_t hitMode) {
    return hitMode == HIT_NONE || hitMode == HIT_ARMOURED_NO_LOCK || hitMode == HIT_NO_LOCK;
}

// The whole box lies outside the lock area.
bool OutsideArea(const CMover* t) {
    // UpdateLocks drops a target by this box test, but TryLock takes a lock only while the centre
    // is inside the area. So a held lock outlasts the centre leaving the area.
    return t->y > AREA_BOTTOM + t->boxTop || t->y < AREA_TOP - t->boxBottom ||
           t->x > AREA_RIGHT + t->boxLeft || t->x < AREA_LEFT - t->boxRight;
}

template <size_t N>
bool TryLockPool(CMyShip* ship, CEnemy (&pool)[N]) {
    for (CEnemy& e : pool)
        if (ship->TryLock(&e)) return true;
    return false;
}

// The link between a marker and the ship, grown with their distance.
void DrawLink(const CMover* m, int32_t k) {
    const CMyShip& s = Ship();
    const double dx = m->x - s.x, dy = m->y - s.y;
    const double d2 = dx * dx + dy * dy;
    // The scale is the squared distance over 128 squared, so at 64 pixels 4096 / 16384 gives 0.25.
    // From 128 pixels on the scale is 2.
    DrawElectricLink(&s, m, d2 < 16384 ? d2 / 16384 : 2.0, k);
}

void DrawCirclePair(const CMover* m, ImageHandle a, double sa, ImageHandle b, double sb,
                    int32_t brightness) {
    SetBlendMode(BLEND_ADD_LIGHT, brightness);
    DrawCentred(m->x, m->y, sa, m->angle, a);
    DrawCentred(m->x, m->y, sb, -m->angle, b);
}

} // namespace

void DrawElectricLink(const CMover* from, const CMover* to, double scale, int32_t k) {
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    DrawCentred((from->x + to->x) / 2, (from->y + to->y) / 2, scale,
                AngleFromToObject(from, to) + HALF_PI_LINK, electric[k % 2], k >= 2);
}

int32_t LockPoints() {
    const int32_t state = gameWorld.playerShip.breakState;
    if (state == BREAK_OFF || state == BREAK_STARTING) return 240;
    const int32_t phase = gameWorld.stageContext.stagePhase;
    return phase == PHASE_BOSS ? 264 : phase == PHASE_MIDBOSS ? 288 : 312;
}

void CMyShip::UpdateLocks() {
    // At most one target is dropped per step, and such a step locks nothing.
    for (CMover* t : lockList) {
        if (t->IsActive() && !OutsideArea(t) && !Unlockable(t->hitMode)) continue;
        // The step must end right after this removal, because erasing t from lockList invalidates
        // the loop running over it.
        UnlockTarget(t);
        return;
    }
    // Lasers still flying count against the capacity just as held locks do.
    if (lasersInFlight + lockedCount == lockCapacity) return;
    // One lock per step; a lower slot of an earlier pool wins.
    GameWorld& w = gameWorld;
    if (TryLockPool(this, w.airEnemies) || TryLockPool(this, w.groundEnemies) ||
        TryLockPool(this, w.largeEnemies))
        return;
    TryLockPool(this, w.bosses);
}

bool CMyShip::TryLock(CMover* t) {
    if (!CircleHit(t, this, lockSightRadius)) return false;
    if (!t->IsActive()) return false;
    if (t->y < AREA_TOP || t->y > AREA_BOTTOM || t->x < AREA_LEFT || t->x > AREA_RIGHT) return false;
    if (t->hitMode != HIT_NORMAL && t->hitMode != HIT_ARMOURED) return false;
    if (t->lockCount >= t->maxLocks) return false;
    // A hit part's locks are weighed against its owner's life.
    const CMover* holder = t->images == hitPartImages && t->parent ? t->parent : t;
    // The product is widened to 64 bits. With 240 points and a life of 1000, locks 1 to 5 pass (4
    // × 240 = 960 < 1000), and a sixth is refused (5 × 240 = 1200).
    if (!(int64_t{t->lockCount} * LockPoints() < holder->life)) return false;

    lockList.push_back(t);
    lockedCount++;
    t->lockCount++;
    t->locked = 1;
    lockSightRadius -= 2;
    SpawnLockMarker(t);

    // The sight collapses after every quarter of the capacity (half in
    // break states) and is pulled in to boss parts.
    const bool off = breakState == BREAK_OFF;
    if (t->lockSightRule >= 2) {
        const double d = std::sqrt((t->x - x) * (t->x - x) + (t->y - y) * (t->y - y));
        // The radius becomes the target's truncated distance less a margin, which replaces the
        // shrink by 2. The sight then ends short of the target.
        lockSightRadius = int32_t(d) - (off ? 15 : 5);
    }
    const int32_t wave = lockCapacity / (off ? 4 : 2);
    // With a capacity of 16 outside break the wave is 4, so the sight resets to 0 at 4, 8, 12 and
    // 16 locks. The wave > 0 test keeps small capacities from a modulo by zero.
    if (wave > 0 && lockedCount % wave == 0) lockSightRadius = 0;
    return true;
}

int32_t CMyShip::UnlockTarget(CMover* t) {
    lockList.remove(t);
    // All of the target's locks go at once. Its locked flag and the sight are left untouched.
    lockedCount -= t->lockCount;
    t->lockCount = 0;
    return lockedCount;
}

void SpawnLockMarker(CMover* t) {
    // Without a free slot the lock stands all the same, unmarked.
    if (CMover* m = AllocObject(gameWorld.lockLinkBeams)) {
        m->Init(t->x, t->y, 0, 0, lock_circle_rollA);
        m->scale = 1.3;
        m->angle = 0;
        m->parent = t;
        // timer holds the target's lock number: 1 for its first lock, more for further ones, which
        // LockMarkerUpdate fades out.
        m->timer = t->lockCount;
        m->brightness = 0;
        m->factorX = 0;
        m->update = LockMarkerUpdate;
        m->draw = DrawLockMarker;
    }
    PlayLockSounds();
}

void PlayLockSounds() {
    PlaySe(lockSounds[0]); // shoot16_b
    PlaySe(lockSounds[1]); // myLock00
    if (!Ship().IsLockFull()) return;
    PlaySe(fullLockSounds[0]); // shoot15
    PlaySe(lockSounds[2]);     // myLock01
    PlaySe(lockSounds[2]);
}

void LockMarkerUpdate(CMover* m) {
    CMyShip& s = Ship();
    CMover* t = m->parent;
    if (m->age < 10) {
        // Over ages 0 to 9 the scale shrinks from 1.3 by 0.09 a step down to 0.4, while the
        // brightness climbs, faster from age 6.
        m->scale -= 0.09;
        m->brightness += 12;
        if (m->age > 5) {
            m->ChangeBrightness(12);
            m->ChangeBrightness(12);
        }
    }
    // The markers of further locks on one target flash up and fade out.
    if (m->age > 7 && m->timer > 1) {
        m->ChangeBrightness(-14);
        if (m->brightness == 0) m->Vanish();
    }
    m->x = t->x;
    m->y = t->y;
    m->age++;
    m->angularSpeed = m->age < 10 ? DegToRad(1) : s.IsLockFull() ? DegToRad(3) : DegToRad(2);
    m->Rotate();
    // With lockMode 0 the target counts as released. While it is held, the marker records whether
    // the lock is full, and that record outlives the release to choose the circle images.
    if (s.lockMode == 0) t->locked = 0;
    else if (t->locked == 1) m->locked = s.lockedCount == s.lockCapacity ? 1 : 0;
    if (t->locked == 0) m->factorX += 1;

    if (!t->IsActive() || t->lockCount == 0 || Unlockable(t->hitMode)) {
        m->Vanish();
    } else if (s.lasersInFlight + s.lockedCount == 0) {
        m->Vanish();
        t->lockCount = 0;
        s.lockList.clear();
    }
}

void DrawLockMarker(CMover* m) {
    const CMyShip& s = Ship();
    const CMover* t = m->parent;
    if (m->age >= 2) {
        if (t->locked == 1) {
            const int32_t c = s.age % 3;
            const bool full = s.IsLockFull();
            if (c != 2) {
                const ScreenColor colour = full ? (c == 0 ? MakeColor(255, 255, 255) : MakeColor(255, 0, 0))
                                                : (c == 0 ? MakeColor(0, 200, 0) : MakeColor(0, 0, 255));
                DrawLineSeg(int32_t(m->x), int32_t(m->y), int32_t(s.x), int32_t(s.y), colour, 1);
            }
        } else if (m->factorX > 0 && m->factorX < 6) {
            DrawLink(m, (m->age + s.age) % 4);
        }
    }
    if (t->locked == 1 && (m->age < 2 || m->age % 31 == 0))
        DrawLink(m, ((s.age - m->age) % 4 + 4) % 4);

    const double l = t->lockCount, sc = m->scale;
    const double sA = sc + l / 30 + 0.3, sB = sc + l / 60;
    const double sC = sc + l / 30 + 0.4, sD = sc + l / 60 + 0.1;
    const ImageHandle rollA = lock_circle_rollA[0], rollB = lock_circle_rollA[1];
    const ImageHandle rollARev = lock_circle_rollA[2], rollBRev = lock_circle_rollA[3];
    const int32_t b = m->brightness;
    const bool even = m->age % 2 == 0;
    // A held, full lock doubles the larger rings on even ages. A held lock that isn't full adds a
    // second pass 150 dimmer. A release after a full lock draws reversed rings under a normal
    // pass. Otherwise only the reversed rings are drawn.
    if (t->locked == 1 && m->locked == 1) {
        DrawCirclePair(m, rollA, sC, rollB, sD, b);
        if (even) DrawCirclePair(m, rollA, sC, rollB, sD, b);
    } else if (t->locked == 1) {
        DrawCirclePair(m, rollA, sA, rollB, sB, b);
        if (even) DrawCirclePair(m, rollA, sA, rollB, sB, b - 150);
    } else if (m->locked == 1) {
        DrawCirclePair(m, rollARev, sC, rollBRev, sD, b);
        if (even) DrawCirclePair(m, rollA, sC, rollB, sD, b - 100);
    } else {
        DrawCirclePair(m, rollARev, sA, rollBRev, sB, b);
    }
    SetBlendMode(BLEND_OPAQUE, 0);
}
