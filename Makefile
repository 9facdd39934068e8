# The two commands of the README: `make test` and `make run`.
BUILD_DIR ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CMAKE_FLAGS ?=

.PHONY: all build test run prerequisites clean

all: build

prerequisites:
	@sh scripts/prerequisites.sh

$(BUILD_DIR)/CMakeCache.txt: | prerequisites
	cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: prerequisites $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) --parallel

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --parallel $$(nproc)

run: build
	./$(BUILD_DIR)/brelta

clean:
	rm -rf $(BUILD_DIR)
