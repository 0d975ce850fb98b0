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
    static constexpr std::size_t kSize = 40;
    static constexpr std::size_t kNameSize = 20;

    // A free slot: zero bytes except index 0xFF.
    static SatelliteRecord freeSlot() {
        SatelliteRecord r;
        r.bytes[34] = 0xFF;
        return r;
    }

    std::string name() const { return readField(&bytes[0], kNameSize); }
    void setName(std::string_view raw) { writeField(&bytes[0], kNameSize, raw); }
    std::uint16_t lnbLowFreq() const { return readLe16(&bytes[20]); }
    void setLnbLowFreq(std::uint16_t v) { writeLe16(&bytes[20], v); }
    std::uint16_t lnbHighFreq() const { return readLe16(&bytes[22]); }
    void setLnbHighFreq(std::uint16_t v) { writeLe16(&bytes[22], v); }
    // Orbital position in tenths of a degree, without sign.
    std::uint16_t position() const { return readLe16(&bytes[24]); }
    void setPosition(std::uint16_t v) { writeLe16(&bytes[24], v); }
    std::uint8_t index() const { return bytes[34]; }
    void setIndex(std::uint8_t v) { bytes[34] = v; }
    std::uint8_t flags() const { return bytes[35]; }
    void setFlags(std::uint8_t v) { bytes[35] = v; }
    bool inUse() const { return (bytes[35] & 0x01) != 0; }
    void setInUse(bool on) { bytes[35] = static_cast<std::uint8_t>(on ? bytes[35] | 0x01 : bytes[35] & ~0x01); }
    // 0 Universal, 1 Normal, 2 User.
    int lnbType() const { return (bytes[35] >> 2) & 0x03; }
    void setLnbType(int t) { bytes[35] = static_cast<std::uint8_t>((bytes[35] & ~0x0C) | ((t & 0x03) << 2)); }
    std::uint8_t dish() const { return bytes[36]; }
    void setDish(std::uint8_t v) { bytes[36] = v; }
    // 0 None, 1 ToneBurst, 2 Switch 1.0, 3 Switch 1.1, 4 Motor, 5 Goto X.
    int diseqcType() const { return bytes[36] & 0x0F; }
    void setDiseqcType(int t) { bytes[36] = static_cast<std::uint8_t>((bytes[36] & ~0x0F) | (t & 0x0F)); }
    // 0..3 for ports A..D.
    int diseqcPort() const { return (bytes[36] >> 4) & 0x03; }
    void setDiseqcPort(int p) { bytes[36] = static_cast<std::uint8_t>((bytes[36] & ~0x30) | ((p & 0x03) << 4)); }
    // 1 West, 2 East.
    int direction() const { return (bytes[36] >> 6) & 0x03; }
    void setDirection(int d) { bytes[36] = static_cast<std::uint8_t>((bytes[36] & ~0xC0) | ((d & 0x03) << 6)); }

    friend bool operator==(const SatelliteRecord&, const SatelliteRecord&) = default;

    std::array<std::uint8_t, kSize> bytes{};
};

class TransponderRecord {
public:
    static constexpr std::size_t kSize = 12;
    static constexpr std::uint8_t kDeleted = 255;

    // Slot of the transponder's satellite; 255 marks a deleted transponder.
    std::uint8_t satellite() const { return bytes[0]; }
    void setSatellite(std::uint8_t v) { bytes[0] = v; }
    std::uint16_t index() const { return readLe16(&bytes[2]); }
    void setIndex(std::uint16_t v) { writeLe16(&bytes[2], v); }
    // kHz.
    std::uint32_t frequency() const { return readLe32(&bytes[4]); }
    void setFrequency(std::uint32_t v) { writeLe32(&bytes[4], v); }
    // kilosymbols per second.
    std::uint16_t symbolRate() const { return readLe16(&bytes[8]); }
    void setSymbolRate(std::uint16_t v) { writeLe16(&bytes[8], v); }
    std::uint8_t tuning() const { return bytes[10]; }
    void setTuning(std::uint8_t v) { bytes[10] = v; }
    // 0 None, 1 1/2, 2 2/3, 3 3/4, 4 5/6, 5 7/8, 6 and 7 Auto.
    int fec() const { return bytes[10] & 0x07; }
    void setFec(int f) { bytes[10] = static_cast<std::uint8_t>((bytes[10] & ~0x07) | (f & 0x07)); }
    // 0 horizontal, 1 vertical.
    int polarization() const { return (bytes[10] >> 3) & 0x01; }
    void setPolarization(int p) { bytes[10] = static_cast<std::uint8_t>((bytes[10] & ~0x08) | ((p & 0x01) << 3)); }

    friend bool operator==(const TransponderRecord&, const TransponderRecord&) = default;

    std::array<std::uint8_t, kSize> bytes{};
};

class ServiceRecord {
public:
    static constexpr std::size_t kSize = 138;
    static constexpr std::size_t kProviderSize = 20;
    static constexpr std::size_t kNameSize = 31;
    static constexpr std::size_t kLanguageSize = 4;
    static constexpr std::uint16_t kEmptyIndex = 0xFFFF;

    // An empty slot: zero bytes except index 0xFFFF.
    static ServiceRecord emptySlot() {
        ServiceRecord r;
        writeLe16(&r.bytes[0], kEmptyIndex);
        return r;
    }

    std::uint16_t index() const { return readLe16(&bytes[0]); }
    void setIndex(std::uint16_t v) { writeLe16(&bytes[0], v); }
    std::uint8_t caSystem(int i) const { return bytes[2 + i]; }
    void setCaSystem(int i, std::uint8_t v) { bytes[2 + i] = v; }
    std::string providerName() const { return readField(&bytes[6], kProviderSize); }
    void setProviderName(std::string_view raw) { writeField(&bytes[6], kProviderSize, raw); }
    // At most 30 characters: the field always keeps a terminating zero.
    std::string serviceName() const { return readField(&bytes[90], kNameSize); }
    void setServiceName(std::string_view raw) { writeField(&bytes[90], kNameSize, raw.substr(0, kNameSize - 1)); }
    std::string language() const { return readField(&bytes[121], kLanguageSize); }
    void setLanguage(std::string_view raw) { writeField(&bytes[121], kLanguageSize, raw.substr(0, kLanguageSize - 1)); }
    // 1 TV, 2 radio, 3 data.
    std::uint8_t serviceType() const { return bytes[125]; }
    void setServiceType(std::uint8_t v) { bytes[125] = v; }
    std::uint16_t transponderIndex() const { return readLe16(&bytes[126]); }
    void setTransponderIndex(std::uint16_t v) { writeLe16(&bytes[126], v); }
    std::uint16_t serviceId() const { return readLe16(&bytes[128]); }
    void setServiceId(std::uint16_t v) { writeLe16(&bytes[128], v); }
    std::uint16_t videoPid() const { return readLe16(&bytes[130]); }
    void setVideoPid(std::uint16_t v) { writeLe16(&bytes[130], v); }
    std::uint16_t audioPid() const { return readLe16(&bytes[132]); }
    void setAudioPid(std::uint16_t v) { writeLe16(&bytes[132], v); }
    std::uint16_t pcrPid() const { return readLe16(&bytes[134]); }
    void setPcrPid(std::uint16_t v) { writeLe16(&bytes[134], v); }
    std::uint8_t flags() const { return bytes[136]; }
    void setFlags(std::uint8_t v) { bytes[136] = v; }
    bool locked() const { return (bytes[136] & 0x01) != 0; }
    void setLocked(bool on) { bytes[136] = static_cast<std::uint8_t>(on ? bytes[136] | 0x01 : bytes[136] & ~0x01); }
    bool scrambled() const { return (bytes[136] & 0x02) != 0; }
    void setScrambled(bool on) { bytes[136] = static_cast<std::uint8_t>(on ? bytes[136] | 0x02 : bytes[136] & ~0x02); }

    friend bool operator==(const ServiceRecord&, const ServiceRecord&) = default;

    std::array<std::uint8_t, kSize> bytes{};
};

static_assert(sizeof(SatelliteRecord) == 40 && alignof(SatelliteRecord) == 1);
static_assert(sizeof(TransponderRecord) == 12 && alignof(TransponderRecord) == 1);
static_assert(sizeof(ServiceRecord) == 138 && alignof(ServiceRecord) == 1);

} // namespace orbedit::core
