namespace vorn::test { int anchor = 0; }
