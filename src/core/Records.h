/*
 * Views the three fixed-size slot records of a channel file: satellites of 40 bytes, transponders
 * of 12 and services of 138. Each is nothing but a byte array, and its accessors decode fields in
 * place: numbers are little-endian, texts are fixed-width fields, and flags are bits packed into
 * single bytes whose setters change only their own bits. Because the object holds only its bytes,
 * the defaulted `==` compares records byte for byte, including reserved bytes. Free and empty
 * slots are marked by a sentinel in the index field rather than by an all-zero record.
 */
#pragma once

#include "core/ByteOrder.h"
#include "core/Text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbedit::core {

// Every record is the byte image of its slot in the channel file; accessors read and write the fields in place.
// Texts are the raw 8-bit (Windows-1252) bytes of the field.

class SatelliteRecord {
public:
    // Layout: name 0-19, LNB low 20-21, LNB high 22-23, position 24-25, reserved 26-33, index 34,
    // flags 35, dish 36, then 37-39 with no accessor.
    static constexpr std::size_t kSize = 40;
    static constexpr std::size_t kNameSize = 20;
    // Field offsets. Bytes 26..33 are reserved; 37..39 follow the dish byte.
    static constexpr std::size_t kNameOffset = 0;
    static constexpr std::size_t kLnbLowOffset = 20;
    static constexpr std::size_t kLnbHighOffset = 22;
    static constexpr std::size_t kPositionOffset = 24;
    static constexpr std::size_t kReservedOffset = 26;
    static constexpr std::size_t kIndexOffset = 34;
    static constexpr std::size_t kFlagsOffset = 35;
    static constexpr std::size_t kDishOffset = 36;

    // A free slot: zero bytes except index 0xFF.
    static SatelliteRecord freeSlot() {
        // The flags stay zero, so `inUse` is false as well.
        SatelliteRecord r;
        r.bytes[kIndexOffset] = 0xFF;
        return r;
    }

    std::string name() const { return readField(&bytes[kNameOffset], kNameSize); }
    void setName(std::string_view raw) { writeField(&bytes[kNameOffset], kNameSize, raw); }
    std::uint16_t lnbLowFreq() const { return readLe16(&bytes[kLnbLowOffset]); }
    void setLnbLowFreq(std::uint16_t v) { writeLe16(&bytes[kLnbLowOffset], v); }
    std::uint16_t lnbHighFreq() const { return readLe16(&bytes[kLnbHighOffset]); }
    void setLnbHighFreq(std::uint16_t v) { writeLe16(&bytes[kLnbHighOffset], v); }
    // Orbital position in tenths of a degree, without sign.
    std::uint16_t position() const { return readLe16(&bytes[kPositionOffset]); }
    void setPosition(std::uint16_t v) { writeLe16(&bytes[kPositionOffset], v); }
    std::uint8_t index() const { return bytes[kIndexOffset]; }
    void setIndex(std::uint8_t v) { bytes[kIndexOffset] = v; }
    std::uint8_t flags() const { return bytes[kFlagsOffset]; }
    void setFlags(std::uint8_t v) { bytes[kFlagsOffset] = v; }
    bool inUse() const { return (flags() & 0x01) != 0; }
    // Touches bit 0 only: flags 0x0D with `on` false gives 0x0C, keeping the LNB type.
    void setInUse(bool on) { setFlags(static_cast<std::uint8_t>(on ? flags() | 0x01 : flags() & ~0x01)); }
    // 0 Universal, 1 Normal, 2 User.
    int lnbType() const { return (flags() >> 2) & 0x03; }
    // The type is masked to two bits, so 5 is stored as 1.
    void setLnbType(int t) { setFlags(static_cast<std::uint8_t>((flags() & ~0x0C) | ((t & 0x03) << 2))); }
    std::uint8_t dish() const { return bytes[kDishOffset]; }
    void setDish(std::uint8_t v) { bytes[kDishOffset] = v; }
    // 0 None, 1 ToneBurst, 2 Switch 1.0, 3 Switch 1.1, 4 Motor, 5 Goto X.
    int diseqcType() const { return dish() & 0x0F; }
    void setDiseqcType(int t) { setDish(static_cast<std::uint8_t>((dish() & ~0x0F) | (t & 0x0F))); }
    // 0..3 for ports A..D.
    int diseqcPort() const { return (dish() >> 4) & 0x03; }
    void setDiseqcPort(int p) { setDish(static_cast<std::uint8_t>((dish() & ~0x30) | ((p & 0x03) << 4))); }
    // 1 West, 2 East.
    int direction() const { return (dish() >> 6) & 0x03; }
    void setDirection(int d) { setDish(static_cast<std::uint8_t>((dish() & ~0xC0) | ((d & 0x03) << 6))); }

    friend bool operator==(const SatelliteRecord&, const SatelliteRecord&) = default;

    // Value-initialised, so a new record is all zeros until set.
    std::array<std::uint8_t, kSize> bytes{};
};

class TransponderRecord {
public:
    static constexpr std::size_t kSize = 12;
    // Compared against the satellite byte; any other value is a slot number.
    static constexpr std::uint8_t kDeleted = 255;
    // Field offsets.
    static constexpr std::size_t kSatelliteOffset = 0;
    static constexpr std::size_t kIndexOffset = 2;
    static constexpr std::size_t kFrequencyOffset = 4;
    static constexpr std::size_t kSymbolRateOffset = 8;
    // Layout: satellite 0, index 2-3, frequency 4-7, symbol rate 8-9, tuning 10. Bytes 1 and 11
    // and tuning bits 4-7 have no accessor here.
    static constexpr std::size_t kTuningOffset = 10;

    // Slot of the transponder's satellite; 255 marks a deleted transponder.
    std::uint8_t satellite() const { return bytes[kSatelliteOffset]; }
    void setSatellite(std::uint8_t v) { bytes[kSatelliteOffset] = v; }
    std::uint16_t index() const { return readLe16(&bytes[kIndexOffset]); }
    void setIndex(std::uint16_t v) { writeLe16(&bytes[kIndexOffset], v); }
    // kHz.
    std::uint32_t frequency() const { return readLe32(&bytes[kFrequencyOffset]); }
    void setFrequency(std::uint32_t v) { writeLe32(&bytes[kFrequencyOffset], v); }
    // kilosymbols per second.
    std::uint16_t symbolRate() const { return readLe16(&bytes[kSymbolRateOffset]); }
    void setSymbolRate(std::uint16_t v) { writeLe16(&bytes[kSymbolRateOffset], v); }
    std::uint8_t tuning() const { return bytes[kTuningOffset]; }
    void setTuning(std::uint8_t v) { bytes[kTuningOffset] = v; }
    // 0 None, 1 1/2, 2 2/3, 3 3/4, 4 5/6, 5 7/8, 6 and 7 Auto.
    int fec() const { return tuning() & 0x07; }
    // Keeps the polarization and the upper bits: tuning 0x0B (vertical, 3/4) with `setFec(5)`
    // becomes 0x0D.
    void setFec(int f) { setTuning(static_cast<std::uint8_t>((tuning() & ~0x07) | (f & 0x07))); }
    // 0 horizontal, 1 vertical.
    int polarization() const { return (tuning() >> 3) & 0x01; }
    void setPolarization(int p) { setTuning(static_cast<std::uint8_t>((tuning() & ~0x08) | ((p & 0x01) << 3))); }

    friend bool operator==(const TransponderRecord&, const TransponderRecord&) = default;

    std::array<std::uint8_t, kSize> bytes{};
};

class ServiceRecord {
public:
    // Layout: index 0-1, four CA bytes 2-5, provider 6-25, audio 26-85, 86-89 unnamed, name
    // 90-120, language 121-124, type 125, transponder 126-127, service id 128-129, video 130-131,
    // audio PID 132-133, PCR PID 134-135, flags 136, and 137 unnamed.
    static constexpr std::size_t kSize = 138;
    static constexpr std::size_t kProviderSize = 20;
    static constexpr std::size_t kNameSize = 31;
    static constexpr std::size_t kLanguageSize = 4;
    static constexpr std::uint16_t kEmptyIndex = 0xFFFF;
    // Field offsets. The 15 audio descriptions (4 bytes each, the first a language letter) lie from 26 to 86.
    static constexpr std::size_t kIndexOffset = 0;
    static constexpr std::size_t kCaSystemsOffset = 2;
    static constexpr std::size_t kProviderOffset = 6;
    static constexpr std::size_t kAudioOffset = 26;
    static constexpr std::size_t kAudioEntrySize = 4;
    static constexpr int kAudioEntries = 15;
    static constexpr std::size_t kNameOffset = 90;
    static constexpr std::size_t kLanguageOffset = 121;
    static constexpr std::size_t kTypeOffset = 125;
    static constexpr std::size_t kTransponderOffset = 126;
    static constexpr std::size_t kServiceIdOffset = 128;
    static constexpr std::size_t kVideoPidOffset = 130;
    static constexpr std::size_t kAudioPidOffset = 132;
    static constexpr std::size_t kPcrPidOffset = 134;
    static constexpr std::size_t kFlagsOffset = 136;

    // An empty slot: zero bytes except index 0xFFFF.
    static ServiceRecord emptySlot() {
        ServiceRecord r;
        // 0xFFFF marks the slot as unused; every other field stays zero.
        writeLe16(&r.bytes[kIndexOffset], kEmptyIndex);
        return r;
    }

    std::uint16_t index() const { return readLe16(&bytes[kIndexOffset]); }
    void setIndex(std::uint16_t v) { writeLe16(&bytes[kIndexOffset], v); }
    // `i` must be 0 to 3, because the CA bytes lie at 2-5; an `i` of 4 would address the provider
    // field's first byte.
    std::uint8_t caSystem(int i) const { return bytes[kCaSystemsOffset + static_cast<std::size_t>(i)]; }
    void setCaSystem(int i, std::uint8_t v) { bytes[kCaSystemsOffset + static_cast<std::size_t>(i)] = v; }
    std::string providerName() const { return readField(&bytes[kProviderOffset], kProviderSize); }
    void setProviderName(std::string_view raw) { writeField(&bytes[kProviderOffset], kProviderSize, raw); }
    // The language letter of the first audio description (0 when none).
    std::uint8_t audioLetter() const { return bytes[kAudioOffset]; }
    // At most 30 characters: the field always keeps a terminating zero.
    std::string serviceName() const { return readField(&bytes[kNameOffset], kNameSize); }
    void setServiceName(std::string_view raw) {
        // Cut to 30 bytes, so a 40-byte name keeps its first 30.
        writeField(&bytes[kNameOffset], kNameSize, raw.substr(0, kNameSize - 1));
    }
    std::string language() const { return readField(&bytes[kLanguageOffset], kLanguageSize); }
    void setLanguage(std::string_view raw) {
        // Cut to 3 bytes: "deut" is stored as "deu".
        writeField(&bytes[kLanguageOffset], kLanguageSize, raw.substr(0, kLanguageSize - 1));
    }
    // 1 TV, 2 radio, 3 data.
    std::uint8_t serviceType() const { return bytes[kTypeOffset]; }
    void setServiceType(std::uint8_t v) { bytes[kTypeOffset] = v; }
    std::uint16_t transponderIndex() const { return readLe16(&bytes[kTransponderOffset]); }
    void setTransponderIndex(std::uint16_t v) { writeLe16(&bytes[kTransponderOffset], v); }
    std::uint16_t serviceId() const { return readLe16(&bytes[kServiceIdOffset]); }
    void setServiceId(std::uint16_t v) { writeLe16(&bytes[kServiceIdOffset], v); }
    std::uint16_t videoPid() const { return readLe16(&bytes[kVideoPidOffset]); }
    void setVideoPid(std::uint16_t v) { writeLe16(&bytes[kVideoPidOffset], v); }
    std::uint16_t audioPid() const { return readLe16(&bytes[kAudioPidOffset]); }
    void setAudioPid(std::uint16_t v) { writeLe16(&bytes[kAudioPidOffset], v); }
    std::uint16_t pcrPid() const { return readLe16(&bytes[kPcrPidOffset]); }
    void setPcrPid(std::uint16_t v) { writeLe16(&bytes[kPcrPidOffset], v); }
    std::uint8_t flags() const { return bytes[kFlagsOffset]; }
    void setFlags(std::uint8_t v) { bytes[kFlagsOffset] = v; }
    // Bit 0 is locked and bit 1 scrambled; each setter leaves the other bits alone.
    bool locked() const { return (flags() & 0x01) != 0; }
    void setLocked(bool on) { setFlags(static_cast<std::uint8_t>(on ? flags() | 0x01 : flags() & ~0x01)); }
    bool scrambled() const { return (flags() & 0x02) != 0; }
    void setScrambled(bool on) { setFlags(static_cast<std::uint8_t>(on ? flags() | 0x02 : flags() & ~0x02)); }

    friend bool operator==(const ServiceRecord&, const ServiceRecord&) = default;

    std::array<std::uint8_t, kSize> bytes{};
};

// With no padding, each record is exactly its slot's bytes, and an array of records is laid out
// like consecutive slots.
static_assert(sizeof(SatelliteRecord) == 40 && alignof(SatelliteRecord) == 1);
static_assert(sizeof(TransponderRecord) == 12 && alignof(TransponderRecord) == 1);
static_assert(sizeof(ServiceRecord) == 138 && alignof(ServiceRecord) == 1);

} // namespace orbedit::core
