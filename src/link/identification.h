#pragma once

namespace kavrel {

class Link;

// Echo exchange; the reply's argument is the sensor's serial number. Returns 1 or 0; shows and
// logs statusText.
int EchoCheck(Link& link);
// Reads the firmware text into firmwareInfo and its short form into versionText/statusText.
// Returns the reply's data length, or -1.
int ReadFirmwareInfo(Link& link);
// Reads the hardware record and applies the variant's limits and controls. Returns 1 or -1.
int ReadHardwareInfo(Link& link);
// What the identification does with the accepted sensor's sets.
enum class SetsAfterIdentify {
    ReadFromRam,  // both sets from RAM, the current one shown: a new connection
    KeepShown,    // the window's sets, teach tables and unsent edits stay: a link won back
};

// The whole identification of a freshly opened link, ending with both sets read from RAM and
// the current one shown unless `sets` keeps them. Returns 1 when the sensor was accepted, else
// 0. The link stays open.
int IdentifySensor(Link& link, SetsAfterIdentify sets = SetsAfterIdentify::ReadFromRam);

}  // namespace kavrel
