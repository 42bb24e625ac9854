// Cuts one fuzz input into the fields a target needs: single bytes first, then pieces whose
// length an earlier byte gave, then whatever is left, so that every byte value can reach every
// field and a short input simply gives empty fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class InputReader {
  public:
    InputReader(const std::uint8_t *data, std::size_t size)
        : data_(reinterpret_cast<const char *>(data)), size_(size) {}

    // The next byte, or 0 once the input is used up.
    std::uint8_t byte() { return pos_ < size_ ? static_cast<std::uint8_t>(data_[pos_++]) : 0; }

    // The next `count` bytes, fewer when the input ends first.
    std::string take(std::size_t count) {
        std::size_t n = count < size_ - pos_ ? count : size_ - pos_;
        std::string piece(data_ + pos_, n);
        pos_ += n;
        return piece;
    }

    std::string rest() { return take(size_ - pos_); }

  private:
    const char *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
