// Particle systems: bursts, rates, the cap, lifetimes, looping and what they draw.
#include "engine/particles.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

class ParticlesTest : public ::testing::Test {
 protected:
  // The error count is shared by the whole process, so what an earlier test logged must not count
  // here.
  void SetUp() override { log::ResetErrorCount(); }
  ParticleSystem& System() {
    // Every call makes another object, so the looping test has its first system still in the world
    // while it measures the second.
    Object& o = world.CreateObject("sparks");
    o.transform().localPosition = {3, 4, 0};
    return o.Add<ParticleSystem>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 30);
  }
  World world;
};

TEST_F(ParticlesTest, BurstIsCappedAndParticlesDieAtTheEndOfTheirLife) {
  auto& ps = System();
  // Without a rate the burst is the only source: 50 are asked for and the cap of 30 lets 30
  // through.
  ps.rateOverTime = 0;
  ps.burstCount = 50;
  ps.maxParticles = 30;
  ps.startLifetime = 0.5f;
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 30);
  Frames(10);  // 0.37 s
  EXPECT_EQ(ps.particleCount(), 30);
  Frames(6);  // past 0.5 s
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(ParticlesTest, RateEmitsOverTheDurationThenStopsUnlessLooping) {
  for (bool looping : {false, true}) {
    SCOPED_TRACE(looping);
    auto& ps = System();
    ps.rateOverTime = 30;
    ps.duration = 1;
    // A life of 10 s outlasts the 2 s that are run, so the live count equals the number emitted:
    // 30 after the first second, then 60 when looping or still 30 when not.
    ps.startLifetime = 10;
    ps.looping = looping;
    Frames(30);
    EXPECT_NEAR(ps.particleCount(), 30, 2);
    Frames(30);
    EXPECT_EQ(ps.isPlaying(), looping);
    EXPECT_NEAR(ps.particleCount(), looping ? 60 : 30, 2);
  }
}

TEST_F(ParticlesTest, DrawsOneQuadEachFromTheEmitterFadingToTheEndColour) {
  auto& ps = System();
  // With automatic play off, the three from Emit are the only particles.
  ps.playOnAwake = false;
  // Without speed each quad stays centred on the emitter, and every corner of a unit square is
  // sqrt(0.5) from its centre, however it is turned.
  ps.startSpeedMin = ps.startSpeedMax = 0;
  ps.startSizeMin = ps.startSizeMax = 1;
  ps.startLifetime = 1;
  ps.startColor = {1, 0, 0, 1};
  ps.endColor = {1, 0, 0, 0};
  Frames(1);
  ps.Emit(3);
  Frames(15);  // half of the life
  DrawList list;
  ps.Collect(list);
  ASSERT_EQ(list.items().size(), 3u);
  for (const auto& v : list.vertices()) {
    EXPECT_NEAR(glm::distance(Vec2(v.position), Vec2(3, 4)), std::sqrt(0.5f), 1e-3);
    // Alpha runs from 1 to 0 over one second, and the tolerance of 0.05 covers a frame of
    // difference, about 0.033.
    EXPECT_NEAR(v.color.a, 0.5f, 0.05f);
  }
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
}

}  // namespace
