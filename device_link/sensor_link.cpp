#include "device_link/sensor_link.h"

SerialPort s;
