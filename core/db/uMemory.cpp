/*
 * Allocates through make_unique, which value-initialises the array and so zeroes every byte, and
 * turns failures into EKel.
 */
#include "uMemory.h"

#include "KelErrors.h"

#include <new>
#include <stdexcept>

std::unique_ptr<char[]> AllocZeroed(std::size_t bytes, int nilCode, int otherCode) {
    try {
        return std::make_unique<char[]>(bytes);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler has to stand before the
        // general one.
        throw EKel(nilCode);
    } catch (const std::exception& e) {
        throw EKel(otherCode, e);
    }
}
