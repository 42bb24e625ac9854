// The line settings the link gives a Windows port, put into the device control block (DCB) that
// GetCommState filled. Written over the DCB's field names rather than the type itself, so that the
// same code builds on every system and is tested there; serial_port_win32.cpp applies it to the
// system's DCB and checks these values against the system's headers.
#pragma once

namespace comm_value {
constexpr unsigned no_parity = 0;          // NOPARITY
constexpr unsigned one_stop_bit = 0;       // ONESTOPBIT
constexpr unsigned dtr_control_enable = 1; // DTR_CONTROL_ENABLE
constexpr unsigned rts_control_enable = 1; // RTS_CONTROL_ENABLE
} // namespace comm_value

// The XON and XOFF characters: unused while flow control is off, yet SetCommState refuses the
// whole DCB when they are equal, as another program may have left them.
constexpr char kXonChar = 0x11;
constexpr char kXoffChar = 0x13;

// Every field the link relies on, so that nothing another program or a driver left counts. The
// speed is not among them: the link sets it on its own. XonLim and XoffLim stay as the driver
// gave them: they must fit its input queue, and a driver with a small queue refuses the whole
// DCB over limits it cannot hold, which would leave its port untried.
template <typename Dcb> void put_line_settings(Dcb &dcb) {
    dcb.fBinary = 1;
    dcb.ByteSize = 8;
    dcb.Parity = comm_value::no_parity;
    dcb.fParity = 0;
    dcb.StopBits = comm_value::one_stop_bit;
    dcb.fOutxCtsFlow = 0;
    dcb.fOutxDsrFlow = 0;
    dcb.fDsrSensitivity = 0;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.fTXContinueOnXoff = 1;
    dcb.XonChar = kXonChar;
    dcb.XoffChar = kXoffChar;
    dcb.fErrorChar = 0;
    dcb.ErrorChar = 0;
    dcb.EofChar = 0;
    dcb.EvtChar = 0;
    dcb.fNull = 0; // NUL is a byte like any other
    dcb.fAbortOnError = 0;
    // DTR and RTS are raised and held, as a POSIX system does when it opens a tty: a sensor
    // behind a USB adapter sees a host that is there, and no line toggles that could reset a
    // board wired to them.
    dcb.fDtrControl = comm_value::dtr_control_enable;
    dcb.fRtsControl = comm_value::rts_control_enable;
}
