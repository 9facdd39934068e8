# The two commands of the README: `make test` and `make run`.
BUILD_DIR ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CMAKE_FLAGS ?=
# Every build and test run is bounded: as many jobs as processors, or JOBS=N.
JOBS ?= $(shell nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)

.PHONY: all build test run prerequisites clean

all: build

prerequisites:
	@sh scripts/prerequisites.sh

$(BUILD_DIR)/CMakeCache.txt: | prerequisites
	cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: prerequisites $(BUILD_DIR)/CMakeCache.txt
ifneq ($(strip $(CMAKE_FLAGS)),)
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)  # flags given now apply to an existing build too
endif
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS)

run: build
	./$(BUILD_DIR)/brelta

clean:
	rm -rf $(BUILD_DIR)

# Measuring, hardening and packaging.
CLANG_DIR ?= build-clang
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
UNHARDENED_DIR ?= build-unhardened
FUZZ_SECONDS ?= 60
SANITIZER_LOGS = $(CURDIR)/$(ASAN_DIR)/sanitizer-logs
SANITIZE_TIMEOUT ?= 120

.PHONY: bench test-clang sanitize fuzz package tidy

# The program and dialog side by side in an 80 x 25 pseudo-terminal, then --check on
# generated files beside cat; then the same program without the hardening flags. The report goes into the build folder; the README keeps
# the latest figures by hand.
bench: build
	@sh bench/peer.sh
	./$(BUILD_DIR)/brelta_bench --program $(BUILD_DIR)/brelta --results $(BUILD_DIR)/bench-results.md
	@# What the hardening costs: the same program built without it, measured the
	@# same way beside it (its bytes on the terminal must be the same).
	cmake -S . -B $(UNHARDENED_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBRELTA_HARDENING=OFF -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(UNHARDENED_DIR) --target brelta --parallel $(JOBS)
	./$(BUILD_DIR)/brelta_bench --program $(UNHARDENED_DIR)/brelta --no-dialog \
	  --results $(BUILD_DIR)/bench-results-unhardened.md
	@for p in $(BUILD_DIR)/brelta $(UNHARDENED_DIR)/brelta; do \
	  strip -o $$p.stripped $$p && echo "$$p: $$(wc -c < $$p.stripped) bytes stripped"; \
	done

# The whole test suite built by clang++ as well, so a second compiler checks every change.
test-clang: prerequisites
	@sh scripts/clang-prerequisites.sh
	cmake -S . -B $(CLANG_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)
	cmake --build $(CLANG_DIR) --parallel $(JOBS)
	cd $(CLANG_DIR) && ctest --output-on-failure --parallel $(JOBS)

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer. Reports
# go to files, so one from the program inside tmux is not lost with its pane; a test
# that hangs is stopped after SANITIZE_TIMEOUT seconds.
sanitize: prerequisites
	cmake -S . -B $(ASAN_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DBRELTA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) --parallel $(JOBS)
	rm -rf $(SANITIZER_LOGS) && mkdir -p $(SANITIZER_LOGS)
	cd $(ASAN_DIR) && \
	  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:log_path=$(SANITIZER_LOGS)/asan \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:log_path=$(SANITIZER_LOGS)/ubsan \
	  ctest --output-on-failure --parallel $(JOBS) --timeout $(SANITIZE_TIMEOUT); status=$$?; \
	  if [ -n "$$(ls -A $(SANITIZER_LOGS))" ]; then cat $(SANITIZER_LOGS)/*; exit 1; fi; \
	  exit $$status

# clang-tidy over src/, tests/ and fuzz/ with the checks of .clang-tidy, every finding
# an error; it reads the build's compile database.
tidy: build
	@JOBS=$(JOBS) sh scripts/tidy.sh $(BUILD_DIR)

# Each libFuzzer target in fuzz/ for FUZZ_SECONDS.
fuzz:
	@JOBS=$(JOBS) sh fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# A .deb of the program, its manual page, changelog, copyright and bash completion,
# in $(BUILD_DIR).
package:
	@sh scripts/package-prerequisites.sh
	$(MAKE) build
	@# The folders cpack makes carry the umask into the .deb: with 077 they would
	@# be 0700 (/usr/share/doc/brelta unreadable), and two builds would differ.
	cd $(BUILD_DIR) && umask 022 && cpack -G DEB

# The stripped program, manual page, changelog, copyright and bash completion
# under PREFIX, below DESTDIR when it is given. The list of what was written is
# kept apart from the install_manifest.txt that cpack rewrites with the package's
# paths, so uninstall removes exactly what the last install put there, and a
# root-owned list left by sudo make install stands in no later build's way.
# The folders the install makes are listed too, so uninstall takes them away
# again once empty, and only those.
PREFIX ?= /usr/local
INSTALLED = $(BUILD_DIR)/installed-files.txt
INSTALLED_DIRS = $(BUILD_DIR)/installed-dirs.txt
PREVIEW = $(abspath $(BUILD_DIR))/install-preview

.PHONY: install uninstall

install: build
	@# A trial install below the build folder tells where the files go, before
	@# any of them is there: the folders on the way that do not exist yet.
	rm -rf $(PREVIEW)
	DESTDIR=$(PREVIEW) cmake --install $(BUILD_DIR) --prefix $(PREFIX) >/dev/null
	while IFS= read -r f || [ -n "$$f" ]; do \
	  d=$$(dirname "$$f"); \
	  while [ "$$d" != / ] && [ "$$d" != . ] && [ ! -d "$$DESTDIR$$d" ]; do \
	    echo "$$DESTDIR$$d"; d=$$(dirname "$$d"); \
	  done; \
	done < $(BUILD_DIR)/install_manifest.txt > $(INSTALLED_DIRS).new
	@# An install over an earlier one finds its folders there: they stay listed.
	[ ! -f $(INSTALLED_DIRS) ] || cat $(INSTALLED_DIRS) >> $(INSTALLED_DIRS).new
	sort -u -o $(INSTALLED_DIRS).new $(INSTALLED_DIRS).new
	rm -rf $(PREVIEW) $(BUILD_DIR)/install_manifest.txt
	@# Folders readable by all, as the files are, whatever the installer's umask.
	umask 022 && cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	@# cmake lists the paths without DESTDIR, where the files did not go.
	awk 'BEGIN { d = ENVIRON["DESTDIR"] } { print d $$0 }' $(BUILD_DIR)/install_manifest.txt \
	  > $(INSTALLED).new
	mv -f $(INSTALLED).new $(INSTALLED)
	mv -f $(INSTALLED_DIRS).new $(INSTALLED_DIRS)
	rm -f $(BUILD_DIR)/install_manifest.txt

uninstall:
	@sh scripts/uninstall.sh $(INSTALLED) $(INSTALLED_DIRS)

# The README's pictures (docs/*.svg), drawn from scripted runs of the program.
SHOTS_DIR ?= build-shots

.PHONY: screenshots

screenshots: prerequisites
	cmake -S . -B $(SHOTS_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRELTA_TOOLS=ON \
	  -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(SHOTS_DIR) --target brelta_screenshot --parallel $(JOBS)
	./$(SHOTS_DIR)/brelta_screenshot docs
