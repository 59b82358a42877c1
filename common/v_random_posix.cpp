/*
 * Fills a buffer with random bytes from the kernel, using getrandom on Linux and reading
 * /dev/urandom for whatever is still missing; an empty buffer touches neither.
 */
#include "common/v_random.h"

#include <cerrno>
#include <cstddef>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/random.h>
#endif

namespace {

// Kernels older than getrandom() (or sandboxes that forbid it) still have the device.
void CzytajUrandom(std::uint8_t* p, std::size_t n) {
  int fd;
  do {
    fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "/dev/urandom");
  while (n > 0) {
    const ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      // End of file before n bytes counts as failure too; read sets no errno then, so EIO stands
      // in. The code is saved before close can change errno.
      const int err = r < 0 ? errno : EIO;
      ::close(fd);
      throw std::system_error(err, std::generic_category(), "/dev/urandom");
    }
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  ::close(fd);
}

}  // namespace

void LosoweBajty(std::span<std::uint8_t> bufor) {
  std::uint8_t* p = bufor.data();
  std::size_t n = bufor.size();
#if defined(__linux__)
  while (n > 0) {
    const ssize_t r = ::getrandom(p, n, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      // Keeps p and n, so the device supplies just the rest.
      if (errno == ENOSYS || errno == EPERM) break;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    p += r;
    n -= static_cast<std::size_t>(r);
  }
#endif
  if (n > 0) CzytajUrandom(p, n);
}
