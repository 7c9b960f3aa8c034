#pragma once

namespace kavrel {

// The link's time limits, as one value. The sensor's are the defaults: RS-232 waits replyMs for
// the header and again for the data, and its reads give up after the same time; TCP waits
// replyMs + tcpExtraWaitMs; a TCP connect gives up after tcpConnectMs (twice the TCP I/O
// time-out of 2000 ms). Tests pass short ones so a silent sensor costs them little.
struct LinkTimeouts {
    int replyMs = 1500;
    int tcpExtraWaitMs = 500;
    int tcpConnectMs = 4000;
};

}  // namespace kavrel
