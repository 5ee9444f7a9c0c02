# Every dependency comes from Debian 12 packages; nothing is vendored.
find_package(glm CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(nlohmann_json 3.10 CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)  # CRC-32 of replay blocks
if(GA_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(GA_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
