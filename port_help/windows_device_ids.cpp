#include "port_help/windows_device_ids.h"

#include <cctype>
#include <charconv>

namespace {

bool is_separator(char c) { return c == '\\' || c == '&' || c == '+'; }

bool starts_with_letters(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// The value of a field such as VID_1A86: exactly `digits` hexadecimal digits after the prefix.
template <typename Number>
std::optional<Number> field_value(std::string_view field, std::string_view prefix,
                                  std::size_t digits) {
    if (field.size() != prefix.size() + digits || !starts_with_letters(field, prefix))
        return std::nullopt;
    Number value{};
    const char *first = field.data() + prefix.size();
    const char *last = field.data() + field.size();
    auto [end, error] = std::from_chars(first, last, value, 16);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace

HardwareIds hardware_ids_of(std::string_view hardware_id) {
    HardwareIds ids;
    std::size_t start = 0;
    while (start <= hardware_id.size()) {
        std::size_t end = start;
        while (end < hardware_id.size() && !is_separator(hardware_id[end]))
            ++end;
        std::string_view field = hardware_id.substr(start, end - start);
        if (auto vendor = field_value<std::uint16_t>(field, "VID_", 4); vendor && !ids.vendor_id)
            ids.vendor_id = vendor;
        if (auto product = field_value<std::uint16_t>(field, "PID_", 4); product && !ids.product_id)
            ids.product_id = product;
        if (auto function = field_value<unsigned>(field, "MI_", 2);
            function && !ids.interface_number)
            ids.interface_number = function;
        start = end + 1;
    }
    return ids;
}

std::string serial_of_instance_id(std::string_view instance_id) {
    std::size_t last_part = instance_id.rfind('\\');
    if (last_part == std::string_view::npos)
        return {};
    std::string_view serial = instance_id.substr(last_part + 1);
    if (serial.find('&') != std::string_view::npos)
        return {};
    return std::string(serial);
}
