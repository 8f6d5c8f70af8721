/*
 * Maps a byte string of any length to one fuzz_case. decode reads fixed offsets through
 * byte_reader, whose bounds check lets a short input still give a complete case, and remainders
 * fold the small fields into their ranges.
 */
#include "fuzz_case.h"

#include "support/bits.h"

namespace zebprops_fuzz {
namespace {

struct byte_reader {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t byte(std::size_t at) const { return at < size ? data[at] : 0; }

    // Assembles the bytes lowest first, whatever the machine's byte order: a lone 0x01 at at + 1
    // gives 0x100.
    std::uint64_t word(std::size_t at) const {
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < 8; ++k) value |= std::uint64_t{byte(at + k)} << (8 * k);
        return value;
    }

    double real(std::size_t at) const { return zebprops_test::from_bits(word(at)); }
};

// A signalling NaN other than the canary.
constexpr double unread_filler = zebprops_test::from_bits(0x7ff0bad0bad0bad0);

}  // namespace

fuzz_case decode(const std::uint8_t* data, std::size_t size) {
    const byte_reader in{data, size};
    fuzz_case c;
    c.which = static_cast<routine>(in.byte(0) % 5);
    c.ncomp = static_cast<std::int64_t>(in.byte(1) % 9) - 2;
    c.composition_position = 1 + in.byte(2) % 8;
    c.temperature_position = 1 + in.byte(3) % 12;
    c.result_position = 1 + in.byte(4) % 4;
    const std::uint8_t control = in.byte(5);
    c.second_position_raw = (control & 1) != 0;
    c.unread_positions_raw = (control & 2) != 0;
    c.alias_choice = (control >> 2) % 5;
    // The cast makes the high byte carry the sign, and % keeps it, so the exponent spans -1099 to
    // 1099: bytes 0xff 0xff give -1.
    const auto exponent = static_cast<std::int16_t>(in.byte(6) | (in.byte(7) << 8));
    c.scale_exponent = exponent % 1100;
    c.raw_position = static_cast<std::int64_t>(in.word(8));
    c.temperature = in.real(16);
    for (std::size_t k = 0; k < 4; ++k) c.entries[k] = in.real(24 + 8 * k);
    // Short inputs fill the unread elements with a signalling NaN, so a stray
    // read shows in the result.
    c.filler = size >= 64 ? in.real(56) : unread_filler;
    return c;
}

}  // namespace zebprops_fuzz
