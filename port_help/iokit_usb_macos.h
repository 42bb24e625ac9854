// macOS's I/O Registry as the adapter and the system's findings read it. Defined in
// adapter_macos.cpp.
#pragma once

#include "port_help/usb_registry.h"

#include <IOKit/IOKitLib.h>

namespace iokit {

// An I/O Kit object, released with its scope.
class Object {
  public:
    explicit Object(io_object_t object = IO_OBJECT_NULL) : object_(object) {}
    ~Object() {
        if (object_ != IO_OBJECT_NULL)
            IOObjectRelease(object_);
    }
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    io_object_t get() const { return object_; }
    explicit operator bool() const { return object_ != IO_OBJECT_NULL; }

  private:
    io_object_t object_;
};

// What `entry` is (a USB device, a USB interface, anything else) and, for a USB device or
// interface, the properties usb_registry.h names that it holds itself, its parents' never.
RegistryEntry registry_entry(io_registry_entry_t entry);

// Calls `visit` with every registered service of I/O Kit class `class_name` until it returns
// true.
template <typename Visit> void each_service(const char *class_name, Visit visit) {
    io_iterator_t found = IO_OBJECT_NULL;
    // MACH_PORT_NULL is the default main port (kIOMainPortDefault, kIOMasterPortDefault before
    // macOS 12) under either name. The matching dictionary is consumed by the call.
    if (IOServiceGetMatchingServices(MACH_PORT_NULL, IOServiceMatching(class_name), &found) !=
        KERN_SUCCESS)
        return;
    Object services(found);
    while (io_object_t next = IOIteratorNext(services.get())) {
        Object service(next);
        if (visit(service.get()))
            return;
    }
}

} // namespace iokit
