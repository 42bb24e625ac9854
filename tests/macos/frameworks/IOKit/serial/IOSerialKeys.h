// A stand-in for the names of I/O Kit's serial ports that port_help/'s macOS files use, as
// Apple documents them, so that scripts/macos-check can compile those files where Apple's
// frameworks are missing.
#pragma once

#define kIOSerialBSDServiceValue "IOSerialBSDClient"
#define kIOCalloutDeviceKey "IOCalloutDevice"
#define kIODialinDeviceKey "IODialinDevice"
