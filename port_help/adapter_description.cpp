#include "port_help/adapter.h"

#include <cstdio>

std::string adapter_description(const AdapterIdentity &adapter) {
    std::string text = adapter.chip_name.empty() ? adapter.product : adapter.chip_name;
    if (!adapter.maker.empty())
        text += (text.empty() ? "(" : " (") + adapter.maker + ")";
    auto add = [&text](const std::string &part) { text += (text.empty() ? "" : ", ") + part; };
    if (adapter.vendor_id && adapter.product_id) {
        char ids[16];
        std::snprintf(ids, sizeof ids, "%04x:%04x", *adapter.vendor_id, *adapter.product_id);
        add(std::string("USB ") + ids);
    }
    if (!adapter.serial.empty())
        add("serial " + adapter.serial);
    return text;
}
