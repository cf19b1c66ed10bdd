# Front door: make, make run, make test, make bench.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR ?= OFF
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
# Every time a build writes into what it makes (the page's font, the
# package's files, the exe's header) is the source's, so that one source
# gives the same bytes whenever it is built: in a release's source archive
# the time its RELEASE names (its third line), else the commit's.
source_time := $(shell sed -n 3p RELEASE 2>/dev/null)
ifeq ($(source_time),)
source_time := $(shell git log -1 --format=%ct 2>/dev/null)
endif
ifneq ($(source_time),)
export SOURCE_DATE_EPOCH ?= $(source_time)
endif

# What a target needs of the machine, which tools/deps checks (and, as root
# on Debian, installs) before it builds: the program alone for make and
# make run, more for the targets that test, package or cross-build.
DEPS = program
test: DEPS = test
WEB_DEPS = web
WINDOWS_DEPS = windows
PACKAGE_DEPS = package

.PHONY: all run test bench clean configure test-sanitize fuzz exhaustive web web-test web-bench

all: configure
	cmake --build $(BUILD)

# Configuring every time is cheap, and makes WERROR and the build type take
# effect on a tree that was configured without them. The tests are built
# from the first make test on (or from the start, when GoogleTest is there),
# so that a plain build needs none of their tools.
configure:
	tools/deps $(DEPS)
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DRLCALC_WERROR=$(WERROR) $(CONFIGURE_TESTS) $(CMAKE_ARGS) >/dev/null

run: all
	./$(BUILD)/rlcalc $(ARGS)

test: CONFIGURE_TESTS = -DRLCALC_TESTS=ON
test: all
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench:
	$(MAKE) BUILD=build-release BUILD_TYPE=Release DEPS=bench CMAKE_ARGS="-DRLCALC_BENCH=ON -DRLCALC_TESTS=OFF" all
	for b in build-release/bench/*_bench; do $$b || exit 1; done
	for s in bench/*.sh; do bash $$s build-release/rlcalc || exit 1; done

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer;
# the fuzz corpora run once each as tests too.
test-sanitize:
	$(MAKE) BUILD=build-sanitize CMAKE_ARGS="-DRLCALC_SANITIZE=ON" test

# Every fuzz target for FUZZ_SECONDS (needs clang's libFuzzer).
fuzz:
	fuzz/run available
	$(MAKE) BUILD=build-fuzz CMAKE_ARGS="-DCMAKE_CXX_COMPILER=clang++ -DRLCALC_FUZZ=ON -DRLCALC_TESTS=OFF" all
	fuzz/run build-fuzz $(FUZZ_SECONDS)

# Every Single through the number format, on all cores.
exhaustive:
	$(MAKE) BUILD=build-exhaustive BUILD_TYPE=Release CMAKE_ARGS="-DRLCALC_EXHAUSTIVE=ON -DRLCALC_TESTS=OFF" all
	./build-exhaustive/fuzz/exhaustive_format

# The browser edition: one self-contained page, build-web/rlcalc.html.
# Emscripten's own tools need Debian's node modules whichever node runs them.
web:
	tools/deps $(WEB_DEPS)
	emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DRLCALC_WERROR=$(WERROR) >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build build-web

# The page in headless Chromium, served from 127.0.0.1 and opened as file://.
web-test: WEB_DEPS = web-test
web-test: web
	node --test tests/web/*.test.mjs

web-bench: WEB_DEPS = web-test
web-bench: web
	node bench/web_bench.mjs build-web/rlcalc.html

# The Windows console edition, cross-built with MinGW-w64: build-windows/.
windows:
	tools/deps $(WINDOWS_DEPS)
	cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DRLCALC_WERROR=$(WERROR) >/dev/null
	cmake --build build-windows

# The Windows edition under Wine, in a prefix of its own that is kept in
# build-windows/wine: plain mode through pipes, the console in tmux (beside
# the terminal edition, built too), and the printers; the spooler's test
# runs a CUPS scheduler of its own, which Debian keeps in /usr/sbin.
windows-test: WINDOWS_DEPS = windows-test
windows-test: windows all
	for t in tests/windows/*.sh; do PATH="$$PATH:/usr/sbin:/sbin" bash $$t build-windows/rlcalc.exe $(BUILD)/rlcalc || exit 1; done

.PHONY: windows windows-test install uninstall package package-check format-check

# The program, its man page and its documents under PREFIX (PREFIX=~/.local
# needs no root); DESTDIR, when set, stages the tree under it. What each
# install put in place is recorded in INSTALLED, a record a DESTDIR.
INSTALLED ?= $(BUILD)/installed
install: all
	cmake --install $(BUILD) --prefix $(PREFIX) --strip
	mkdir -p $(INSTALLED)
	cmake -DRECORDS=$(INSTALLED) -DMANIFEST=$(BUILD)/install_manifest.txt -P cmake/uninstall.cmake

# What the installs from this build under the same DESTDIR (or none) put in
# place, whatever their PREFIX.
uninstall:
	cmake -DRECORDS=$(INSTALLED) -P cmake/uninstall.cmake

# The Debian package, from a Release build of its own with Debian's hardening
# flags: build-package/rlcalc_*.deb.
package:
	tools/deps $(PACKAGE_DEPS)
	rm -f build-package/rlcalc_*.deb
	$(MAKE) BUILD=build-package BUILD_TYPE=Release CMAKE_ARGS="-DRLCALC_TESTS=OFF -DRLCALC_DEBIAN_FLAGS=ON" all
	cmake --build build-package --target package

# The package as it installs: unpacked, run, its man page rendered, lintian.
package-check: PACKAGE_DEPS = package-check
package-check: package
	tools/check-package build-package/rlcalc_*.deb

# Every edition of the commit checked out, with checksums, in dist/ (see
# tools/release); release-check builds it twice, in two clones, and compares.
release:
	tools/release $(JOBS)

release-check:
	tools/release-check $(JOBS)

.PHONY: release release-check

# The README's pictures, made afresh from real runs of the editions as they
# are: docs/terminal.png, docs/windows.png, docs/web-phone.png. make test,
# windows-test and web-test fail while a picture is not the one made now.
pictures: DEPS = pictures
pictures: all web windows
	tools/pictures terminal=$(BUILD)/rlcalc windows=build-windows/rlcalc.exe web=build-web/rlcalc.html

.PHONY: pictures

# Every C++ source as clang-format writes it.
format-check:
	tools/deps format
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf build build-*/ dist/
