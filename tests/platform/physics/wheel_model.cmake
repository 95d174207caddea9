redline_test(wheel_model_tests SOURCES wheel_model_test.cpp ../../../platform/physics/wheel_model.cpp DEPS redline_math)
