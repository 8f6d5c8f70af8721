# Reading the JUnit file that CTest writes (`ctest --output-junit FILE`, or
# a test preset's outputJUnitFile). Sourced by scripts/run-all-tests.sh and
# scripts/repeat-test.sh; it runs nothing.

# junit_cases FILE: one line "STATUS NAME" for each test in the file, in
# its order; STATUS is CTest's: run (passed), fail, notrun (skipped, or not
# started) or disabled. CTest writes each <testcase> opening on a line of
# its own, its name first and its status last.
junit_cases() {
    sed -n 's/^[[:space:]]*<testcase name="\([^"]*\)".* status="\([^"]*\)".*/\2 \1/p' "$1"
}
