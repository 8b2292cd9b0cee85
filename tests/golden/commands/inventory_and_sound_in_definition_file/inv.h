/*
 * Holds statements as well as an include; cmds.h comes first because the commands below are not
 * declared here.
 */
#include cmds.h
c92(key);
c92(4);
c93(lamp);
c94(key);
c95(key 12);
c96(lamp room);
c97(key where);
c98(3);
c99(3 done);
c100();
