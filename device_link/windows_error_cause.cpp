// The error numbers of Windows. A COM port is opened for one program alone, so access denied at
// the open means that another program holds it; there is no right to ask for. A pulled USB
// adapter fails what is under way and every later call on its open handle with the status of a
// device that has gone, as Windows turns the driver's status into an error number
// (RtlNtStatusToDosError): STATUS_DELETE_PENDING is access denied (the device object is being
// deleted), STATUS_NO_SUCH_FILE file not found, STATUS_NO_SUCH_DEVICE "no such device",
// STATUS_DEVICE_DOES_NOT_EXIST "device no longer available", STATUS_DEVICE_NOT_READY and
// STATUS_DEVICE_OFF_LINE not ready (Wine's number for a gone device too),
// STATUS_DEVICE_NOT_CONNECTED device not connected, STATUS_DEVICE_REMOVED device removed,
// STATUS_UNSUCCESSFUL general failure; a driver on the driver framework cancels what its queues
// hold (STATUS_CANCELLED, operation aborted) and fails what comes after the purge with
// STATUS_INVALID_DEVICE_STATE (bad command). A COM name with no device behind it (most of COM1
// to COM256) fails to open with "file not found", "path not found", or one of the numbers of a
// device that does not exist.
#include "device_link/error_cause.h"

ErrorCause windows_error_cause(PortCall call, std::uint32_t code) {
    switch (code) {
    case windows_error::access_denied:
        return call == PortCall::open ? ErrorCause::in_use : ErrorCause::device_gone;
    case windows_error::sharing_violation:
        return call == PortCall::open ? ErrorCause::in_use : ErrorCause::other;
    case windows_error::file_not_found:
        return call == PortCall::open ? ErrorCause::no_such_port : ErrorCause::device_gone;
    case windows_error::path_not_found:
        return call == PortCall::open ? ErrorCause::no_such_port : ErrorCause::other;
    case windows_error::no_such_device:
    case windows_error::dev_not_exist:
        return call == PortCall::open ? ErrorCause::no_such_port : ErrorCause::device_gone;
    case windows_error::invalid_function: // GetCommState on a handle that is no serial device
        return ErrorCause::not_serial;
    case windows_error::not_ready:
    case windows_error::bad_command:
    case windows_error::gen_failure:
    case windows_error::operation_aborted:
    case windows_error::device_not_connected:
    case windows_error::device_removed:
        return call == PortCall::io ? ErrorCause::device_gone : ErrorCause::other;
    default:
        return ErrorCause::other;
    }
}
