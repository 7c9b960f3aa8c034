#pragma once

#include "core/protocol/operation_result.h"

namespace kavrel {

class Link;

// Echo exchange; the reply's argument is the sensor's serial number. Shows and logs statusText.
OperationResult EchoCheck(Link& link);
// Reads the firmware text into firmwareInfo and its short form into versionText/statusText;
// lastHeader's dataLength tells how much of it came. The view carries the raw text as the
// status line's hover text.
OperationResult ReadFirmwareInfo(Link& link);
// Reads the hardware record and applies the variant's limits; the view carries the video axis
// and the variant's power controls.
OperationResult ReadHardwareInfo(Link& link);
// What the identification does with the accepted sensor's sets.
enum class SetsAfterIdentify {
    ReadFromRam,  // both sets from RAM, the current one shown: a new connection
    KeepShown,    // the window's sets, teach tables and unsent edits stay: a link won back
};

// The whole identification of a freshly opened link, ending with both sets read from RAM and
// the current one to be shown unless `sets` keeps them. Done when the sensor was accepted. The
// view gathers what every step brings for the window. The link stays open.
OperationResult IdentifySensor(Link& link, SetsAfterIdentify sets = SetsAfterIdentify::ReadFromRam);

}  // namespace kavrel
