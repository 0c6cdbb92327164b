#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/math/Vec3.h"

namespace sleigh {

/// The points of a trail, oldest first, read as a vector (the names follow the standard containers).
/// Dropping the oldest point only moves the start of a window over one buffer; the points move back to
/// the buffer's front once the window reaches its end, so a trail of n points kept in a buffer of 2n
/// moves each point once per n frames instead of every frame.
class TrailPoints {
public:
    TrailPoints() = default;
    TrailPoints(std::initializer_list<Vec3> points) : _buffer(points) {}
    TrailPoints& operator=(std::initializer_list<Vec3> points) {
        _buffer.assign(points);
        _first = 0;
        return *this;
    }

    size_t size() const { return _buffer.size() - _first; }
    bool empty() const { return size() == 0; }
    const Vec3& operator[](size_t i) const { return _buffer[_first + i]; }
    Vec3& operator[](size_t i) { return _buffer[_first + i]; }
    const Vec3& front() const { return _buffer[_first]; }
    const Vec3& back() const { return _buffer.back(); }
    const Vec3* begin() const { return _buffer.data() + _first; }
    const Vec3* end() const { return _buffer.data() + _buffer.size(); }

    void clear() {
        _buffer.clear();
        _first = 0;
    }
    void assign(size_t count, Vec3 point) {
        _buffer.assign(count, point);
        _first = 0;
    }
    /// Room for a window of `count` points that slides without allocating.
    void ReserveWindow(size_t count) { _buffer.reserve(2 * count); }
    void push_back(Vec3 point) {
        if (_first > 0 && _buffer.size() == _buffer.capacity()) {
            _buffer.erase(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(_first));
            _first = 0;
        }
        _buffer.push_back(point);
    }
    /// Drops the oldest point.
    void pop_front() {
        if (++_first == _buffer.size()) clear();
    }

    bool operator==(const TrailPoints& other) const {
        return size() == other.size() && std::equal(begin(), end(), other.begin());
    }

private:
    std::vector<Vec3> _buffer;
    size_t _first = 0;  ///< the oldest point's place in the buffer
};

}  // namespace sleigh
