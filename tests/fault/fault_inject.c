/* Fault injection for tests, loaded with LD_PRELOAD: fails chosen I/O calls on chosen files, the
 * way a full or failing disk does, so that a program's error paths run for real.
 *
 *   FAULT_CALLS  comma-separated kinds to fail: write, pwrite, writev, pwritev, fsync, fdatasync,
 *                ftruncate, mmap, or "all" (the 64-bit forms count as their plain kind); unset or
 *                empty: nothing fails, the calls are only counted
 *   FAULT_ERRNO  ENOSPC (default), EIO, or a number
 *   FAULT_AFTER  how many matching calls of those kinds succeed first (default 0)
 *   FAULT_TIMES  how many calls fail from then on before the calls succeed again, as on a disk
 *                that got space back (default 0: every later call fails)
 *   FAULT_MATCH  the files: a glob on the whole path when it has one of * ? [ (a * also crosses
 *                a /), else a substring of it; unset: no file matches
 *   FAULT_LOG    a file that gets one line per failed call ("fault: KIND PATH ERRNO") and, at
 *                the exit (or _exit), the count of matching calls of every kind
 *                ("calls: write=N pwrite=N ...")
 *
 * A descriptor is matched by the path it was opened under (the link in /proc/self/fd), cached
 * per descriptor and checked against the file's identity on each call, so a number reused for
 * another file is looked up again. mmap fails only for file mappings of matching files.
 * The calls may come from any thread. Into a program built with AddressSanitizer the shim is
 * preloaded after the sanitizer's runtime (LD_PRELOAD=libasan.so.N:fault_inject.so), so that
 * the sanitizer's interceptors pass their calls on to it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum kind { K_WRITE, K_PWRITE, K_WRITEV, K_PWRITEV, K_FSYNC, K_FDATASYNC, K_FTRUNCATE, K_MMAP, K_COUNT };
static const char* const kind_names[K_COUNT] = {"write", "pwrite",    "writev",    "pwritev",
                                                "fsync", "fdatasync", "ftruncate", "mmap"};

typedef ssize_t (*write_fn)(int, const void*, size_t);
typedef ssize_t (*pwrite_fn)(int, const void*, size_t, off_t);
typedef ssize_t (*pwrite64_fn)(int, const void*, size_t, off64_t);
typedef ssize_t (*writev_fn)(int, const struct iovec*, int);
typedef ssize_t (*pwritev_fn)(int, const struct iovec*, int, off_t);
typedef ssize_t (*pwritev64_fn)(int, const struct iovec*, int, off64_t);
typedef int (*sync_fn)(int);
typedef int (*ftruncate_fn)(int, off_t);
typedef int (*ftruncate64_fn)(int, off64_t);
typedef void* (*mmap_fn)(void*, size_t, int, int, int, off_t);
typedef void* (*mmap64_fn)(void*, size_t, int, int, int, off64_t);
typedef int (*close_fn)(int);
typedef void (*exit_fn)(int);

static struct {
    write_fn write;
    pwrite_fn pwrite;
    pwrite64_fn pwrite64;
    writev_fn writev;
    pwritev_fn pwritev;
    pwritev64_fn pwritev64;
    sync_fn fsync, fdatasync;
    ftruncate_fn ftruncate;
    ftruncate64_fn ftruncate64;
    mmap_fn mmap;
    mmap64_fn mmap64;
    close_fn close;
    exit_fn _exit;
} real;

static struct {
    unsigned kinds; /* bit per kind that fails */
    int error;
    unsigned long after, times;
    char* match;
    int glob;
    char* log;
} config;

/* Everything below is guarded by one lock: the calls it counts are slow ones anyway. */
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static unsigned long seen[K_COUNT]; /* matching calls of each kind */
static unsigned long counted;       /* matching calls of the failing kinds */
static unsigned long failed;

#define CACHE_SIZE 4096
static struct {
    int known;
    dev_t dev;
    ino_t ino;
    int match;
} cache[CACHE_SIZE];

static pthread_once_t once = PTHREAD_ONCE_INIT;

static void* next_symbol(const char* name) {
    return dlsym(RTLD_NEXT, name);
}

static unsigned long env_number(const char* name, unsigned long fallback) {
    const char* text = getenv(name);
    return text && *text ? strtoul(text, NULL, 10) : fallback;
}

static void read_config(void) {
    const char* calls = getenv("FAULT_CALLS");
    if (calls) {
        char buffer[256];
        snprintf(buffer, sizeof buffer, "%s", calls);
        char* save = NULL;
        for (char* word = strtok_r(buffer, ", ", &save); word; word = strtok_r(NULL, ", ", &save)) {
            if (strcmp(word, "all") == 0) config.kinds = (1u << K_COUNT) - 1;
            for (int k = 0; k < K_COUNT; ++k)
                if (strcmp(word, kind_names[k]) == 0) config.kinds |= 1u << k;
        }
    }
    const char* error = getenv("FAULT_ERRNO");
    config.error = ENOSPC;
    if (error && strcmp(error, "EIO") == 0)
        config.error = EIO;
    else if (error && *error >= '0' && *error <= '9')
        config.error = atoi(error);
    config.after = env_number("FAULT_AFTER", 0);
    config.times = env_number("FAULT_TIMES", 0);
    const char* match = getenv("FAULT_MATCH");
    if (match && *match) {
        config.match = strdup(match);
        config.glob = strpbrk(match, "*?[") != NULL;
    }
    const char* log = getenv("FAULT_LOG");
    if (log && *log) config.log = strdup(log);
}

/* The next definition of a function, looked up at its first use: the sanitizer's start-up calls
 * some of them before any constructor has run. */
#define REAL(name)                                                                   \
    (__extension__({                                                                 \
        __typeof__(real.name) next_ = __atomic_load_n(&real.name, __ATOMIC_ACQUIRE); \
        if (!next_) {                                                                \
            next_ = (__typeof__(real.name))next_symbol(#name);                       \
            __atomic_store_n(&real.name, next_, __ATOMIC_RELEASE);                   \
        }                                                                            \
        next_;                                                                       \
    }))

static void ready(void) {
    pthread_once(&once, read_config);
}

/* One line into the log, whole (an appending write of a short line is not interleaved). */
static void log_line(const char* format, ...) {
    if (!config.log) return;
    char line[600];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return;
    if ((size_t)n >= sizeof line) n = sizeof line - 1;
    int fd = open(config.log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored = REAL(write)(fd, line, (size_t)n);
    (void)ignored;
    REAL(close)(fd);
}

static int path_matches(const char* path) {
    if (!config.match) return 0;
    return config.glob ? fnmatch(config.match, path, 0) == 0 : strstr(path, config.match) != NULL;
}

static void fd_path(int fd, char* path, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, size - 1);
    path[n > 0 ? n : 0] = '\0';
}

/* Whether fd is a matching file. Called with the lock held. */
static int fd_matches(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return 0;
    int cached = fd < CACHE_SIZE;
    if (cached && cache[fd].known && cache[fd].dev == st.st_dev && cache[fd].ino == st.st_ino)
        return cache[fd].match;
    char path[4096];
    fd_path(fd, path, sizeof path);
    int match = path[0] && path_matches(path);
    if (cached) {
        cache[fd].known = 1;
        cache[fd].dev = st.st_dev;
        cache[fd].ino = st.st_ino;
        cache[fd].match = match;
    }
    return match;
}

/* Whether this call on fd fails; sets errno when it does and leaves it alone otherwise. */
static int should_fail(enum kind kind, int fd) {
    ready();
    if (!config.match || fd < 0) return 0;
    const int saved = errno;
    int fail = 0;
    pthread_mutex_lock(&lock);
    if (fd_matches(fd)) {
        ++seen[kind];
        if (config.kinds & (1u << kind)) {
            fail = ++counted > config.after && (config.times == 0 || failed < config.times);
            if (fail) ++failed;
        }
    }
    pthread_mutex_unlock(&lock);
    if (!fail) {
        errno = saved;
        return 0;
    }
    char path[4096];
    fd_path(fd, path, sizeof path);
    char error[16];
    snprintf(error, sizeof error, "%s", config.error == ENOSPC ? "ENOSPC" : config.error == EIO ? "EIO" : "");
    if (!error[0]) snprintf(error, sizeof error, "errno %d", config.error);
    log_line("fault: %s %s %s\n", kind_names[kind], path, error);
    errno = config.error;
    return 1;
}

__attribute__((constructor)) static void start(void) {
    ready();
}

/* The counts, once: at the exit, or at an _exit (which some programs end by, a shell among them). */
static void summarize(void) {
    static int done;
    if (!config.log || __atomic_exchange_n(&done, 1, __ATOMIC_ACQ_REL)) return;
    char line[400];
    size_t used = (size_t)snprintf(line, sizeof line, "calls:");
    pthread_mutex_lock(&lock);
    for (int k = 0; k < K_COUNT && used < sizeof line; ++k)
        used += (size_t)snprintf(line + used, sizeof line - used, " %s=%lu", kind_names[k], seen[k]);
    pthread_mutex_unlock(&lock);
    log_line("%s\n", line);
}

__attribute__((destructor)) static void finish(void) {
    summarize();
}

void _exit(int status) {
    summarize();
    REAL(_exit)(status);
    __builtin_unreachable();
}

ssize_t write(int fd, const void* buf, size_t count) {
    return should_fail(K_WRITE, fd) ? -1 : REAL(write)(fd, buf, count);
}
ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    return should_fail(K_PWRITE, fd) ? -1 : REAL(pwrite)(fd, buf, count, offset);
}
ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    return should_fail(K_PWRITE, fd) ? -1 : REAL(pwrite64)(fd, buf, count, offset);
}
ssize_t writev(int fd, const struct iovec* iov, int count) {
    return should_fail(K_WRITEV, fd) ? -1 : REAL(writev)(fd, iov, count);
}
ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset) {
    return should_fail(K_PWRITEV, fd) ? -1 : REAL(pwritev)(fd, iov, count, offset);
}
ssize_t pwritev64(int fd, const struct iovec* iov, int count, off64_t offset) {
    return should_fail(K_PWRITEV, fd) ? -1 : REAL(pwritev64)(fd, iov, count, offset);
}
int fsync(int fd) {
    return should_fail(K_FSYNC, fd) ? -1 : REAL(fsync)(fd);
}
int fdatasync(int fd) {
    return should_fail(K_FDATASYNC, fd) ? -1 : REAL(fdatasync)(fd);
}
int ftruncate(int fd, off_t length) {
    return should_fail(K_FTRUNCATE, fd) ? -1 : REAL(ftruncate)(fd, length);
}
int ftruncate64(int fd, off64_t length) {
    return should_fail(K_FTRUNCATE, fd) ? -1 : REAL(ftruncate64)(fd, length);
}

static int file_mapping(int flags, int fd) {
    return !(flags & MAP_ANONYMOUS) && fd >= 0;
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    if (file_mapping(flags, fd) && should_fail(K_MMAP, fd)) return MAP_FAILED;
    return REAL(mmap)(addr, length, prot, flags, fd, offset);
}
void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off64_t offset) {
    if (file_mapping(flags, fd) && should_fail(K_MMAP, fd)) return MAP_FAILED;
    return REAL(mmap64)(addr, length, prot, flags, fd, offset);
}

/* A closed number is looked up afresh when it is used again. */
int close(int fd) {
    if (fd >= 0 && fd < CACHE_SIZE) {
        pthread_mutex_lock(&lock);
        cache[fd].known = 0;
        pthread_mutex_unlock(&lock);
    }
    return REAL(close)(fd);
}
