#include "platform/linux/PropertyListLimits.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tellhaven {

namespace {

// libplist parses and frees nested containers recursively, and a few hundred kilobytes of
// nesting overflow its stack; real property lists nest a handful of levels.
constexpr std::size_t maxNesting = 256;
// A binary list may reference one object many times, and libplist builds a copy for each;
// a localization table of many languages expands to tens of thousands of values.
constexpr quint64 maxNodes = quint64(1) << 20;

// A big-endian unsigned number of `size` bytes at `at`, or none when it lies outside `data`.
std::optional<quint64> readNumber(const QByteArray& data, quint64 at, quint64 size) {
    const auto length = quint64(data.size());
    if (size == 0 || size > 8 || at > length || size > length - at) return {};
    quint64 value = 0;
    for (quint64 i = 0; i < size; ++i) value = value << 8 | quint8(data[qsizetype(at + i)]);
    return value;
}

// The object graph of a binary property list, as far as nesting and dictionary keys are concerned.
class BinaryGraph {
public:
    // Where an object's references lie; a count of 0 for objects that hold no others. A
    // dictionary's first `keys` references are its keys.
    struct Refs {
        quint64 start = 0;
        quint64 count = 0;
        quint64 keys = 0;
    };

    explicit BinaryGraph(const QByteArray& data) : data_(data) {
        if (data.size() < 8 + 32) return;
        const quint64 trailer = quint64(data.size()) - 32;
        offsetSize_ = quint8(data[qsizetype(trailer + 6)]);
        refSize_ = quint8(data[qsizetype(trailer + 7)]);
        count_ = *readNumber(data, trailer + 8, 8);
        top_ = *readNumber(data, trailer + 16, 8);
        table_ = *readNumber(data, trailer + 24, 8);
        valid_ = offsetSize_ >= 1 && offsetSize_ <= 8 && refSize_ >= 1 && refSize_ <= 8 && top_ < count_ &&
                 count_ <= trailer && count_ * offsetSize_ <= trailer && table_ <= trailer - count_ * offsetSize_;
    }

    bool valid() const { return valid_; }
    quint64 count() const { return count_; }
    quint64 top() const { return top_; }

    std::optional<Refs> refsOf(quint64 object) const {
        const auto marker = markerOf(object);
        if (!marker) return {};
        const quint64 type = marker->type;
        if (type != 0xA && type != 0xC && type != 0xD) return Refs{};  // array, set, dictionary
        const auto contents = countedContents(*marker);
        if (!contents || contents->count > quint64(data_.size())) return {};
        if (type == 0xD) return Refs{contents->start, contents->count * 2, contents->count};  // keys, then values
        return contents;
    }

    // libplist aborts on a dictionary key that holds a NUL, and refuses one that is no string.
    bool isKeyWithoutNul(quint64 object) const {
        const auto marker = markerOf(object);
        if (!marker || (marker->type != 0x5 && marker->type != 0x6)) return false;  // ASCII, UTF-16
        const auto text = countedContents(*marker);
        if (!text) return false;
        const quint64 unitSize = marker->type == 0x5 ? 1 : 2;
        const auto length = quint64(data_.size());
        if (text->start > length || text->count > (length - text->start) / unitSize) return false;
        for (quint64 i = 0; i < text->count; ++i)
            if (readNumber(data_, text->start + i * unitSize, unitSize) == 0) return false;
        return true;
    }

    std::optional<quint64> ref(const Refs& refs, quint64 index) const {
        const auto object = readNumber(data_, refs.start + index * refSize_, refSize_);
        if (!object || *object >= count_) return {};
        return object;
    }

private:
    // The byte that starts an object: its type in the high half; for strings and containers, its
    // count in the low half, or 0xF when the count follows.
    struct Marker {
        quint64 type = 0;
        quint64 low = 0;
        quint64 offset = 0;
    };

    std::optional<Marker> markerOf(quint64 object) const {
        const auto offset = readNumber(data_, table_ + object * offsetSize_, offsetSize_);
        if (!offset) return {};
        const auto marker = readNumber(data_, *offset, 1);
        if (!marker) return {};
        return Marker{*marker >> 4, *marker & 0xF, *offset};
    }

    // Where the items of a string or container start, and how many there are.
    std::optional<Refs> countedContents(const Marker& marker) const {
        Refs contents{marker.offset + 1, marker.low};
        if (contents.count != 0xF) return contents;
        // The count follows as an integer object.
        const auto intMarker = readNumber(data_, contents.start, 1);
        if (!intMarker || *intMarker >> 4 != 0x1) return {};
        const quint64 size = quint64(1) << std::min<quint64>(*intMarker & 0xF, 4);
        const auto count = readNumber(data_, contents.start + 1, size);
        if (!count) return {};
        return Refs{contents.start + 1 + size, *count};
    }

    const QByteArray& data_;
    quint64 offsetSize_ = 0, refSize_ = 0, count_ = 0, top_ = 0, table_ = 0;
    bool valid_ = false;
};

// True when the tree libplist would build from the top object stays within both limits and every
// dictionary key in it is one libplist can hand out. An object referenced twice is built twice,
// so a few hundred bytes can describe a tree that fills memory. Each object is measured once and
// each key checked once, so this is linear in the file.
bool binaryFitsLimits(const QByteArray& data) {
    const BinaryGraph graph(data);
    if (!graph.valid()) return false;
    struct Measure {
        bool onPath = false;
        std::size_t depth = 0;  // 0 until measured; counts the object itself
        quint64 nodes = 0;
    };
    std::vector<Measure> measures(graph.count());
    std::vector<bool> checkedKeys(graph.count());
    struct Frame {
        quint64 object;
        BinaryGraph::Refs refs;
        quint64 next = 0;
        Measure below;
    };
    std::vector<Frame> path;
    auto enter = [&](quint64 object) {
        const auto refs = graph.refsOf(object);
        if (!refs || path.size() == maxNesting) return false;
        measures[object].onPath = true;
        path.push_back({object, *refs, 0, {}});
        return true;
    };
    // Adds a measured child to the object it hangs from; false once a limit is passed.
    auto add = [&](const Measure& child) {
        Measure& below = path.back().below;
        below.depth = std::max(below.depth, child.depth);
        below.nodes += child.nodes;
        return path.size() + below.depth <= maxNesting && below.nodes < maxNodes;
    };
    if (!enter(graph.top())) return false;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next == frame.refs.count) {
            const Measure measured{false, frame.below.depth + 1, frame.below.nodes + 1};
            measures[frame.object] = measured;
            path.pop_back();
            if (!path.empty() && !add(measured)) return false;
            continue;
        }
        const bool isKey = frame.next < frame.refs.keys;
        const auto child = graph.ref(frame.refs, frame.next++);
        if (!child || measures[*child].onPath) return false;  // a cycle
        if (isKey && !checkedKeys[*child]) {
            if (!graph.isKeyWithoutNul(*child)) return false;
            checkedKeys[*child] = true;
        }
        if (measures[*child].depth > 0) {
            if (!add(measures[*child])) return false;
        } else if (!enter(*child)) {
            return false;
        }
    }
    return true;
}

// XML has no references, so only nesting needs a limit. Counts open elements conservatively:
// a tag inside a comment counts too.
bool xmlFitsLimits(const QByteArray& data) {
    std::size_t depth = 0;
    for (qsizetype i = data.indexOf('<'); i >= 0; i = data.indexOf('<', i)) {
        const qsizetype close = data.indexOf('>', i);
        if (close < 0) return false;
        const char first = data[i + 1];
        if (first == '/') {
            if (depth > 0) --depth;
        } else if (first != '?' && first != '!' && data[close - 1] != '/' && ++depth > maxNesting) {
            return false;
        }
        i = close;
    }
    return true;
}

}  // namespace

bool fitsLimits(const QByteArray& data) {
    return data.startsWith("bplist") ? binaryFitsLimits(data) : xmlFitsLimits(data);
}

}  // namespace tellhaven
