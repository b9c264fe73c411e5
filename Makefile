# The two commands of the project: `make test` and `make demo`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build test demo roundtrip-sweep hold-sweep lock-sweep clean

all: build

setup:
	@bash scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: setup $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	mkdir -p $(BUILD)/demo
	rm -f $(BUILD)/demo/sample.vqr $(BUILD)/demo/sample.vqr-* $(BUILD)/demo/sample.vqr.genlog
	$(BUILD)/tools/vqsrepo sample $(BUILD)/demo/sample.vqr
	VQ_COM_REGISTRY=$(abspath $(BUILD))/demo/com-registry.ini $(BUILD)/host/vqshost \
	    --repo $(BUILD)/demo/sample.vqr --ini $(BUILD)/demo/vqsys.ini --script host/demo.vqs

# What each view and dialog asks of the store beside more generate sets, hosts, packs and
# systems, on a file and on a server (bench/README.md).
roundtrip-sweep: configure
	cmake --build $(BUILD) -j $(JOBS) --target roundtrip_sweep
	cd $(BUILD)/bench && VQ_RESOURCES=$(abspath .)/resources VQ_SOURCE=$(abspath .) \
	    VQ_COM_REGISTRY=$(abspath $(BUILD))/bench/roundtrip-sweep-registry.ini ./roundtrip_sweep $(SWEEP_FLAGS)

# A generation's life with the lock store refusing each of its writes, once and twice in a row, and
# three users' mix of generations while it refuses now and then, on a file and on a server
# (bench/README.md).
HOLD_MIX_ROUNDS ?= 30
HOLD_MIX_SEED ?= 180
hold-sweep: configure
	cmake --build $(BUILD) -j $(JOBS) --target test_generate test_host vqshost vqsrepo vqsys
	cd $(BUILD)/tests && VQ_HOLD_SWEEP=long VQ_RESOURCES=$(abspath .)/resources VQ_SOURCE=$(abspath .) \
	    VQ_COM_REGISTRY=$(abspath $(BUILD))/tests/hold-sweep-registry.ini \
	    ./test_generate --gtest_brief=1 --gtest_filter=*GenerationHoldSweepTest*
	cd $(BUILD)/tests && VQ_HOLD_MIX_ROUNDS=$(HOLD_MIX_ROUNDS) VQ_HOLD_MIX_SEED=$(HOLD_MIX_SEED) VQ_RESOURCES=$(abspath .)/resources \
	    VQ_SOURCE=$(abspath .) VQ_COM_REGISTRY=$(abspath $(BUILD))/tests/hold-sweep-registry.ini \
	    VQSHOST=$(abspath $(BUILD))/host/vqshost VQSREPO=$(abspath $(BUILD))/tools/vqsrepo \
	    ./test_host --gtest_brief=1 --gtest_filter=*HostGenerationMixTest*

# Every step against another session holding each object of its lock path, on a file and on a
# server, with the server's raises read-held and cancelled waits that `make test` plays on a file
# only (tests/locksweep), then the check that the rows reach every lock call.
lock-sweep: configure
	cmake --build $(BUILD) -j $(JOBS) --target test_locksweep
	VQ_LOCKSWEEP=long ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -R '^test_locksweep'

clean:
	rm -rf $(BUILD)
