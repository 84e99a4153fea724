#!/usr/bin/python3
"""Writes the dBASE fixtures of the text catalogue tests with python3-dbf,
a writer independent of our reader. Usage: make_text_tables.py OUTDIR

Every text of the first table that is not given below is "Text " and its
number, so that a test tells which number a window asked for."""
import os
import sys

import dbf

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def table(name, fields, rows, deleted=()):
    path = os.path.join(out, name)
    if os.path.exists(path):
        os.remove(path)
    t = dbf.Table(path, fields, codepage='cp1250', dbf_type='db3')
    t.open(dbf.READ_WRITE)
    for row in rows:
        t.append(row)
    for index in deleted:
        dbf.delete(t[index])
    t.close()


first = {
    1: 'První text',
    2: 'Řádek\\rdruhý\\rtřetí',
    3: '  okraje   ',
    4: '%d položek v %s',
    5: 'x' * 60,
    50000: 'Poslední text první tabulky',
}

table('texts1.dbf', 'TXT C(254)',
      ((first.get(n, 'Text %d' % n),) for n in range(1, 50001)))
table('texts2.dbf', 'ID N(5,0); Txt C(40); POZN C(10)',
      [(1, 'První text druhé tabulky', 'a'),
       (2, 'Smazaný', 'b'),
       (3, 'Třetí', 'c')],
      deleted=[1])
table('notxt.dbf', 'NAME C(10)', [('jedna',), ('dva',)])
table('empty.dbf', 'TXT C(10)', [])
