// Renders every sound of an audio recipe file to WAV files, for listening and inspection:
//   sleighride-synth content/audio/audio.json OUTDIR
// Prints one line per sound (length, peak, loudness). Exit code 2 on bad input.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioLibrary.h"

namespace {

using sleigh::SoundBuffer;

// Returned for a wrong argument count and for any standard exception that leaves Run, so a failed
// write ends with this code too.
constexpr int kBadInput = 2;

// Shifts out the lowest byte first, so the file does not depend on the byte order of the host:
// 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void WriteLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

/// A canonical 44-byte header, mono 16-bit PCM.
void WriteWav(const std::filesystem::path& path, const SoundBuffer& buffer) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
    const auto dataBytes = static_cast<uint32_t>(buffer.samples.size() * sizeof(int16_t));
    const auto rate = static_cast<uint32_t>(buffer.sampleRate);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes, hence 44 - 8 = 36 plus the samples; 100
    // samples give 200 data bytes and a size of 236.
    WriteLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    WriteLittleEndian(out, 16, 4);  // format chunk size
    WriteLittleEndian(out, 1, 2);   // PCM
    WriteLittleEndian(out, 1, 2);   // mono
    WriteLittleEndian(out, rate, 4);
    WriteLittleEndian(out, rate * 2, 4);  // bytes per second
    WriteLittleEndian(out, 2, 2);         // bytes per frame
    WriteLittleEndian(out, 16, 2);        // bits per sample
    out.write("data", 4);
    WriteLittleEndian(out, dataBytes, 4);
    for (const int16_t sample : buffer.samples) WriteLittleEndian(out, static_cast<uint16_t>(sample), 2);
    if (!out) throw std::runtime_error(path.string() + ": write failed");
}

double Decibels(double amplitude) { return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -999.0; }

void PrintStats(const std::string& audioId, const SoundBuffer& buffer) {
    double peak = 0.0;
    double energy = 0.0;
    for (const int16_t sample : buffer.samples) {
        // Dividing by 32768 maps the lowest sample, -32768, to exactly -1.0, so the peak cannot
        // rise above 0 dBFS.
        const double value = sample / 32768.0;
        peak = std::max(peak, std::abs(value));
        energy += value * value;
    }
    // An empty buffer has no mean, so it counts as silence.
    const double rms = buffer.samples.empty() ? 0.0 : std::sqrt(energy / buffer.samples.size());
    std::printf("%-10s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS\n", audioId.c_str(),
                static_cast<double>(buffer.samples.size()) / buffer.sampleRate, Decibels(peak),
                Decibels(rms));
}

/// Ids become file names, so they must not climb out of the folder or hold odd characters.
bool IsSafeFileName(const std::string& audioId) {
    // all_of accepts an empty string, hence the separate test. The cast matters because isalnum is
    // undefined for negative char values other than EOF.
    return !audioId.empty() && std::all_of(audioId.begin(), audioId.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

int Run(const std::string& recipePath, const std::filesystem::path& outDir) {
    const sleigh::AudioLibrary library = sleigh::AudioLibrary::LoadFile(recipePath);
    std::error_code error;
    // A folder that already exists is no error here, so repeated runs can write into the same one.
    std::filesystem::create_directories(outDir, error);
    if (error || !std::filesystem::is_directory(outDir)) {
        throw std::runtime_error(outDir.string() + ": not a folder that can be created");
    }
    for (const std::string& audioId : library.Ids()) {
        // Ids are checked one at a time, so files written before a bad id stay in the folder.
        if (!IsSafeFileName(audioId)) {
            throw std::runtime_error(recipePath + ": " + audioId + ": id is not usable as a file name");
        }
        const SoundBuffer& buffer = library.Buffer(audioId);
        WriteWav(outDir / (audioId + ".wav"), buffer);
        PrintStats(audioId, buffer);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        // argc may be 0, and argv[0] is then null.
        std::fprintf(stderr, "usage: %s AUDIO_JSON OUTDIR\n", argc > 0 ? argv[0] : "sleighride-synth");
        return kBadInput;
    }
    try {
        return Run(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sleighride-synth: %s\n", error.what());
        return kBadInput;
    }
}
