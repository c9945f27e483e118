#pragma once
// Test support for passes on a scripted line: the link set-up replaced by opening port 1 at
// 4800 baud, and sentences with their checksum.
#include <cstdio>
#include <string>

#include "app/core/acquisition.h"
#include "support/sentences.h"

namespace skyvane::test {

class OpenPortOne : public CommandSteps {
public:
    void NMEA_INIT(Acquisition& acq) override {
        acq.rs.resetForLinkOpened(acq.clock().tickCount());
        acq.rs.PortNumber = 1;
        acq.comm1().setCommPort(1);
        acq.comm1().setSettings("4800,n,8,1");
        acq.comm1().open();
        acq.rs.LinkPhase = LinkStage::Idle;
    }
};

using skyvane::testing::summed;

}  // namespace skyvane::test
