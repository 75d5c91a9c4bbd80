// The device services refuse what must not reach the system's opener.
#include "platform/device.h"

#include <gtest/gtest.h>

#include "engine/app.h"

namespace {

TEST(DeviceServices, AddressesThatAreNotWebOrMailNeverReachTheOpener) {
  platform::InstallDeviceServices();
  for (const char* url : {"file:///etc/passwd", "--version", "https://a.org/ -x", "sh -c reboot", ""})
    EXPECT_FALSE(engine::Application::openUrl(url)) << url;
  EXPECT_FALSE(engine::Application::persistentDataPath.empty());
}

}  // namespace
